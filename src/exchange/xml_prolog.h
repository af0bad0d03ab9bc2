// What a document keeps when its root element is written anew: the XML
// declaration and the comments and processing instructions around the root.
#pragma once

#include <string>
#include <vector>

namespace tt {

struct XmlProlog {
  // The declaration as it is written back ("<?xml version=... ?>"), empty for a
  // document that had none.
  std::string declaration;
  // The encoding of the written document: the declared one, else "UTF-8".
  std::string encoding = "UTF-8";
  // The markup of each comment and processing instruction before and after the
  // root, UTF-8, in document order. Each is written followed by a line break.
  std::vector<std::string> before_root;
  std::vector<std::string> after_root;
};

}  // namespace tt
