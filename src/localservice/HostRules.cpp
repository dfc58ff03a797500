#include "localservice/HostRules.h"

#include "panes/AddressSet.h"

namespace heronfarm {

std::string HostResolverRules(std::uint16_t port, const HostSet& hosts) {
    // The leading blank separates the host from its target inside each "MAP <host> <target>" rule.
    const std::string target = " 127.0.0.1:" + std::to_string(port);
    std::string rules;
    for (const std::string& host : hosts.Hosts()) {
        // Commas go only between rules; an empty set gives an empty rule list.
        if (!rules.empty()) rules += ',';
        rules.append("MAP ").append(host).append(target);
    }
    return rules;
}

std::string HostResolverRulesArgument(std::uint16_t port, const HostSet& hosts) {
    return "--host-resolver-rules=" + HostResolverRules(port, hosts);
}

std::string ChromiumFlagsWithHostRules(std::string_view existingFlags, std::uint16_t port,
                                       const HostSet& hosts) {
    std::string flags(existingFlags);
    // A blank is added only when the existing flags do not already end in one, and empty flags get
    // none.
    if (!flags.empty() && flags.back() != ' ') flags += ' ';
    return flags + "--host-resolver-rules=\"" + HostResolverRules(port, hosts) + "\"";
}

}  // namespace heronfarm
