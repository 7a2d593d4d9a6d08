/*
 * Builds the friend grid's file format from callbacks: one turns file text into records, one maps
 * a typed level to a list item, one turns records into file bytes and one names the export file,
 * alongside the import and export titles and the replace question. Each callback only converts
 * between Qt strings and the core's UTF-16 strings; the merging, the checks and the file layout
 * are all front_core/circle_io's.
 */
#include "form/CircleFileFormat.h"

#include "form/FormFields.h"
#include "front_core/circle_io.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

gridtransfer::FileFormat CircleFileFormat(std::function<QString()> generalName)
{
    // The circle after the import, as the core merges a file into it (the
    // value column is the calculation's: a file's values are never taken).
    const auto read = [](const QString &text, int recordCount) {
        const frontcore::CircleImport taken =
            frontcore::ImportCircle(text.toStdU16String(), std::size_t(std::max(recordCount, 0)));
        gridtransfer::Imported imported;
        // The core's refusal text becomes the import's error as it is.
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
        // No item matches the text, so the level is left unmapped.
        if (!level)
            return std::nullopt;
        return formfields::Text(*level);
    };
    const auto write = [](const QList<QStringList> &records) {
        std::vector<frontcore::CircleRecord> circle(std::size_t(records.size()));
        // A row shorter than BondCellCount leaves its remaining cells empty; any cells beyond the
        // count are ignored.
        for (std::size_t r = 0; r < circle.size(); ++r)
            for (qsizetype cell = 0; cell < frontcore::BondCellCount && cell < records[qsizetype(r)].size(); ++cell)
                circle[r][std::size_t(cell)] = records[qsizetype(r)][cell].toStdU16String();
        return formfields::Text(frontcore::CircleFileText(circle)).toUtf8();
    };
    // The general's name is asked for at each export, so the file name follows the text shown at
    // that moment.
    const auto fileName = [generalName] {
        return formfields::Text(frontcore::CircleFileName(generalName().toStdU16String()));
    };
    return {
        .importTitle = u"导入朋友圈"_s,
        .exportTitle = u"导出朋友圈"_s,
        .fileName = fileName,
        .replaceQuestion = u"导入的记录将替换朋友圈里现有的记录（可以用 Ctrl+Z 撤销）。继续导入吗？"_s,
        .read = read,
        .listItem = level,
        .write = write,
    };
}
