// libFuzzer target: the level lookup and the value decoding on arbitrary bytes. Any outcome
// but a value, none, or a ResourceError is a fault: a crash, a sanitizer report, or another
// exception escaping.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "play/level_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the level asked for, among those the board can ask for.
    const std::int32_t levels[] = {0, 1, 5, 50, 99, 500, 999, 1009, 1227, -1};
    const std::int32_t level = levels[data[0] % (sizeof levels / sizeof levels[0])];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const std::optional<std::string> value =
            zk::levels::LookUpText(text, zk::levels::LevelKey(level));
        if (!value) return 0;
        // Decode the value as the board does, for each code length a difficulty has.
        for (std::size_t length = 2; length <= 4; ++length) {
            const std::size_t read = zk::levels::DecodeLevelValue(
                *value, length,
                [&](std::size_t row, std::size_t column, const std::optional<std::string>& digit) {
                    if (row > 5 || column >= length || (digit && digit->size() != 1))
                        __builtin_trap();
                });
            if (read > 6 * length || read * zk::levels::kTokenLength > value->size())
                __builtin_trap();
        }
    } catch (const zk::ResourceError&) {
        // A table that cannot be read: the board's handler ends, the game goes on.
    }
    return 0;
}
