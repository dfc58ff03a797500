#include "localservice/HostRules.h"

#include "panes/AddressSet.h"

namespace heronfarm {

std::string HostResolverRules(std::uint16_t port) {
    const std::string target = " 127.0.0.1:" + std::to_string(port);
    std::string rules;
    for (const char* host : LumoHosts::kAll) {
        if (!rules.empty()) rules += ',';
        rules += "MAP " + std::string(host) + target;
    }
    return rules;
}

std::string HostResolverRulesArgument(std::uint16_t port) {
    return "--host-resolver-rules=" + HostResolverRules(port);
}

std::string ChromiumFlagsWithHostRules(std::string_view existingFlags, std::uint16_t port) {
    std::string flags(existingFlags);
    if (!flags.empty() && flags.back() != ' ') flags += ' ';
    return flags + "--host-resolver-rules=\"" + HostResolverRules(port) + "\"";
}

}  // namespace heronfarm
