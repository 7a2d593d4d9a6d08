#include "form/CircleFileFormat.h"

#include "form/FormFields.h"
#include "front_core/circle_io.h"

#include <algorithm>

using namespace Qt::StringLiterals;

gridtransfer::FileFormat CircleFileFormat()
{
    // The circle after the import, as the core merges a file into it (the
    // value column is the calculation's: a file's values are never taken).
    const auto read = [](const QString &text, int recordCount) {
        const frontcore::CircleImport taken =
            frontcore::ImportCircle(text.toStdU16String(), std::size_t(std::max(recordCount, 0)));
        gridtransfer::Imported imported;
        imported.error = formfields::Text(taken.refusal);
        for (const frontcore::CircleRecord &record : taken.records) {
            QStringList cells;
            for (const std::u16string &cell : record)
                cells << formfields::Text(cell);
            imported.records.append(cells);
        }
        return imported;
    };
    const auto level = [](const QString &text) -> std::optional<QString> {
        const std::optional<std::u16string> level = frontcore::LevelItem(text.toStdU16String());
        if (!level)
            return std::nullopt;
        return formfields::Text(*level);
    };
    return {
        .importTitle = u"导入朋友圈"_s,
        .exportTitle = u"导出朋友圈"_s,
        .fileName = u"朋友圈.csv"_s,
        .replaceQuestion = u"导入的记录将替换朋友圈里现有的记录（可以用 Ctrl+Z 撤销）。继续导入吗？"_s,
        .read = read,
        .listItem = level,
    };
}
