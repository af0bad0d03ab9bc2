// Text made safe for an HTML page: every value of the documents and tables goes
// through here before it reaches the page, so that no name can open a tag, end an
// attribute or smuggle a control character in.
#pragma once

#include <string>
#include <string_view>

namespace tt {

// UTF-8 in, UTF-8 out: &, <, >, " and ' become references; control characters
// other than tab and line feed, and malformed bytes, become U+FFFD.
std::string Html(std::string_view utf8);

}  // namespace tt
