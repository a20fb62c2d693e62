// libFuzzer target: the level lookup and the value decoding on arbitrary bytes. Any outcome
// but a value, none, or a ResourceError is a fault: a crash, a sanitizer report, or another
// exception escaping.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "play/level_table.h"

namespace {

constexpr zk::levels::TokenTable kValueTables[] = {
    zk::levels::TokenTable::Ans, zk::levels::TokenTable::Q1, zk::levels::TokenTable::Q2,
    zk::levels::TokenTable::Q3,  zk::levels::TokenTable::Q4, zk::levels::TokenTable::Q5};

}  // namespace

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
        // Decode every whole group the way the board does, as far as the value reaches.
        for (std::size_t g = 0; (g + 1) * zk::levels::kTokenLength <= value->size(); ++g) {
            const auto group = std::string_view(*value).substr(g * zk::levels::kTokenLength,
                                                               zk::levels::kTokenLength);
            const auto digit = zk::levels::TokenToDigit(kValueTables[g % 6], group);
            if (digit && digit->size() != 1) __builtin_trap();
        }
    } catch (const zk::ResourceError&) {
        // A table that cannot be read: the board's handler ends, the game goes on.
    }
    return 0;
}
