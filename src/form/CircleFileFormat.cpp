#include "form/CircleFileFormat.h"

#include "front_core/circle_file.h"

using namespace Qt::StringLiterals;

gridtransfer::FileFormat CircleFileFormat()
{
    const auto read = [](const QString &text) {
        const circlecsv::CircleFile file = circlecsv::ReadCircleFile(text.toStdString());
        gridtransfer::Imported imported;
        if (file.refusal) {
            imported.error = QString::fromStdString(file.refusal->Message());
            return imported;
        }
        // The value column is the calculation's: a file's values are never taken.
        for (const circlecsv::CircleRecord &record : file.records)
            imported.records.append({QString::fromStdString(record.name), QString::fromStdString(record.power),
                                     QString::fromStdString(record.level)});
        return imported;
    };
    const auto level = [](const QString &text) -> std::optional<QString> {
        const std::optional<std::string> level = circlecsv::NormaliseLevel(text.toStdString());
        if (!level)
            return std::nullopt;
        return QString::fromStdString(*level);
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
