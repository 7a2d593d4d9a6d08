#include "form/CircleFileFormat.h"

#include "front_core/circle_io.h"

using namespace Qt::StringLiterals;

gridtransfer::FileFormat CircleFileFormat()
{
    const auto read = [](const QString &text) {
        const frontcore::CircleText file = frontcore::ReadCircleText(text.toStdU16String());
        gridtransfer::Imported imported;
        if (!file.refusal.empty()) {
            imported.error = QString::fromStdU16String(file.refusal);
            return imported;
        }
        // The value column is the calculation's: a file's values are never taken.
        for (const auto &[name, power, level] : file.records)
            imported.records.append(
                {QString::fromStdU16String(name), QString::fromStdU16String(power), QString::fromStdU16String(level)});
        return imported;
    };
    const auto level = [](const QString &text) -> std::optional<QString> {
        const std::optional<std::u16string> level = frontcore::LevelItem(text.toStdU16String());
        if (!level)
            return std::nullopt;
        return QString::fromStdU16String(*level);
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
