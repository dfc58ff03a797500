/*
 * Feeds cross-domain policy documents to ParseCrossDomainPolicy and checks the resulting state,
 * plus each grant's domain and secure-only flag, in document order.
 */
#include <gtest/gtest.h>

#include "panes/qt/PlayerLoader.h"

namespace heronfarm {
namespace {

using State = CrossDomainPolicy::State;

TEST(CrossDomainPolicyFile, GrantsAreReadFromPolicyFilesOnly) {
    // From the first case: a grant without a secure attribute is secure-only, "FALSE" in capitals
    // reads as false, and spaces around a domain are trimmed. A site-control of none still reads
    // the document, as kRead, but yields no grants.
    struct Case {
        const char* what;
        const char* xml;
        State state;
        std::vector<std::pair<std::string, bool>> grants;  // domain, secure only
    } const cases[] = {
        {"as deployed",
         "<?xml version=\"1.0\"?>\r\n<!DOCTYPE cross-domain-policy SYSTEM "
         "\"http://www.adobe.com/xml/dtds/cross-domain-policy.dtd\">\r\n"
         "<cross-domain-policy><site-control permitted-cross-domain-policies=\"master-only\"/>"
         "<allow-access-from domain=\"static.farm.test\"/>"
         "<allow-access-from domain=\" *.cdn.test \" secure=\"FALSE\"/></cross-domain-policy>",
         State::kRead,
         {{"static.farm.test", true}, {"*.cdn.test", false}}},
        {"grants nothing", "<cross-domain-policy/>", State::kRead, {}},
        {"the site allows no policy files",
         "<cross-domain-policy><site-control permitted-cross-domain-policies=\"none\"/>"
         "<allow-access-from domain=\"*\"/></cross-domain-policy>",
         State::kRead,
         {}},
        {"another document", "<html><body>allow-access-from</body></html>", State::kUnreadable, {}},
        {"cut off",
         "<cross-domain-policy><allow-access-from domain=\"*\"/>",
         State::kUnreadable,
         {}},
        {"not XML", "farmName=Heron", State::kUnreadable, {}},
        {"empty", "", State::kUnreadable, {}},
        {"an entity that is not declared",
         "<cross-domain-policy><allow-access-from domain=\"&far;\"/></cross-domain-policy>",
         State::kUnreadable,
         {}},
    };
    // Malformed input, another root element, a truncated document or an undeclared entity makes
    // the whole result kUnreadable with no grants, rather than dropping a single grant.
    for (const Case& c : cases) {
        const CrossDomainPolicy policy = ParseCrossDomainPolicy(QByteArray(c.xml));
        EXPECT_EQ(policy.state, c.state) << c.what;
        std::vector<std::pair<std::string, bool>> grants;
        for (const PolicyGrant& grant : policy.grants)
            grants.emplace_back(grant.domain, grant.secureOnly);
        EXPECT_EQ(grants, c.grants) << c.what;
    }
}

}  // namespace
}  // namespace heronfarm
