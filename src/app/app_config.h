#pragma once

#include <map>
#include <string>

#include "platform/services.h"

namespace zk {

// The program's config: advertising identifiers and the menu's links, with built-in
// defaults that the command line can override (--config NAME=VALUE).
class DefaultAppConfig : public AppConfig {
public:
    DefaultAppConfig();
    std::string Get(std::string_view name) override;
    // False for a name that is not in the config.
    bool Override(const std::string& name, const std::string& value);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace zk
