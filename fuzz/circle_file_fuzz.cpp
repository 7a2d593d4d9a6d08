// The core's circle file reader: bytes in, the circle's records or a
// refusal out. Never a crash, never a read outside the bytes (the sanitizers
// watch), and the limits hold whatever the bytes are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "front_core/circle_file.h"
#include "front_core/circle_io.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const frontcore::DecodedFile file = frontcore::DecodeCircleFile(bytes);
    if (size > circlecsv::kMaxFileBytes)
        FUZZ_CHECK(!file.refusal.empty(), "%zu bytes taken past the limit", size);
    if (!file.refusal.empty()) {
        FUZZ_CHECK(file.text.empty() && !file.gb18030, "a refusal with a text");
        return 0;
    }
    // GB18030 is the platform's to decode; its bytes were only checked.
    if (file.gb18030)
        return 0;
    FUZZ_CHECK(file.text.size() <= size, "%zu units from %zu bytes", file.text.size(), size);

    const frontcore::CircleImport taken = frontcore::ImportCircle(file.text, 3);
    FUZZ_CHECK(taken.refusal.empty() != taken.records.empty(), "records and a refusal, or neither");
    if (!taken.refusal.empty())
        return 0;
    FUZZ_CHECK(taken.records.size() <= circlecsv::kMaxRecords, "%zu records", taken.records.size());
    for (const frontcore::CircleRecord &record : taken.records)
        for (std::size_t cell = 0; cell < frontcore::BondLevel; ++cell)
            FUZZ_CHECK(circlecsv::CharCount(record[cell]) <= circlecsv::kMaxCellChars, "a cell of %zu characters",
                       circlecsv::CharCount(record[cell]));

    // What is written reads back the same: every record that holds a text,
    // in order (empty ones carry nothing a file must keep).
    const auto held = [](const std::vector<frontcore::CircleRecord> &records) {
        std::vector<std::array<std::u16string, 3>> texts;
        for (const frontcore::CircleRecord &record : records)
            if (!(record[0].empty() && record[1].empty() && record[2].empty()))
                texts.push_back({record[0], record[1], record[2]});
        return texts;
    };
    const std::u16string written = frontcore::CircleFileText(taken.records);
    const frontcore::CircleImport again = frontcore::ImportCircle(written.substr(1), 0);
    // Records that hold nothing are written as a header alone, which an
    // import refuses like an empty file.
    if (held(taken.records).empty())
        return 0;
    FUZZ_CHECK(again.refusal.empty(), "a written file refused");
    FUZZ_CHECK(held(again.records) == held(taken.records), "the records read back differ");
    return 0;
}
