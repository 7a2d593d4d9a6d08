// What the browser checks share: the worked example's results and CSV files
// in the encodings a player's spreadsheet may write.

// The personal page's results in the order a calculation writes them.
export const OUTPUTS = ['#Edit8', '#Edit11', '#Edit12', '#Edit13', '#Edit14', '#Edit15', '#Edit16', '#Edit17', '#Label43'];
export const WORKED = ['93.1', '93.1', '12.5', '23.1', '10', '30', '168.7', '0', '168.7'];
export const LEVELS = ['仇敌', '认识', '信赖', '亲密', '结拜', '夫妻'];

// 羁绊名,对方个人战斗力,羁绊等级,⏎关羽,12000,结拜,60⏎张飞,10000,亲密,⏎ in GB18030
export const GB18030_FILE = Buffer.from(
  'eebfb0edc3fb2cb6d4b7bdb8f6c8cbd5bdb6b7c1a62ceebfb0edb5c8bcb62c0d0ab9d8d3f02c31323030302cbde1b0dd2c36300d0a' +
    'd5c5b7c92c31303030302cc7d7c3dc2c0d0a',
  'hex',
);
// 甲;1;仇敌⏎ in UTF-16LE with its byte-order mark
export const UTF16_FILE = Buffer.from('fffe32753b0031003b00c74e4c650a00', 'hex');
