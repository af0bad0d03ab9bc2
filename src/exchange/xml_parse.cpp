#include "exchange/xml_parse.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <system_error>

#include "exchange/run_messages.h"
#include "exchange/run_report.h"
#include "exchange/xml_cp1252_encoding.h"
#include "exchange/xml_errors.h"

namespace tt {
namespace {

// The parser's own message is English and may quote long names from the input;
// a user needs only its start.
constexpr size_t kMaxParserMessage = 240;

constexpr const char* kTooLarge = "El documento es demasiado grande para leerlo";
constexpr const char* kNoSePuedeLeer = "No se puede leer el archivo";

std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > kMaxParserMessage) {
    size_t cut = kMaxParserMessage;
    // Never cut a UTF-8 sequence in two.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    out += "...";
  }
  return out;
}

void CollectProblem(void* user_data, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(user_data);
  if (ctxt == nullptr || ctxt->_private == nullptr || error == nullptr) return;
  if (error->level < XML_ERR_ERROR) return;
  static_cast<XmlParser*>(ctxt->_private)
      ->Note(error->line, XmlErrorText(*error), IsTextTooLarge(*error));
}

xmlParserInputPtr RefuseEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }

xmlParserInputPtr RefuseExternalLoad(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

int ReadInput(void* context, char* buffer, int size) {
  return static_cast<XmlInput*>(context)->Read(buffer, size);
}

// The Spanish sentence leads; what the parser said follows as the detail.
[[noreturn]] void ThrowNotXml(const std::string& file, int line, const std::string& detail) {
  std::string message = "El documento " + file + " no es XML válido";
  if (line > 0) message += " (línea " + std::to_string(line) + ")";
  message += '.';
  ErrorContext context;
  context.detail = detail;
  throw RunError(message, context);
}

[[noreturn]] void ThrowTooLarge(const std::string& file, int line) {
  throw RunError("El documento " + file + " es demasiado grande para leerlo: un texto (línea " +
                 std::to_string(line) + ") pasa de " + CountText(XML_MAX_TEXT_LENGTH) +
                 " caracteres.");
}

}  // namespace

void XmlDocFree::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

void InitXmlLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    // Each parse already refuses entities through its own handler; this covers any
    // path inside libxml2 that asks the process-wide loader instead.
    xmlSetExternalEntityLoader(RefuseExternalLoad);
    RegisterCp1252Encoding();
  });
}

// --- XmlInput ------------------------------------------------------------------------

XmlInput::XmlInput(std::string_view memory, std::unique_ptr<std::ifstream> file, std::string shown)
    : memory_(memory), file_(std::move(file)), shown_(std::move(shown)) {}
XmlInput::XmlInput(XmlInput&&) noexcept = default;
XmlInput::~XmlInput() = default;

XmlInput XmlInput::Memory(std::string_view bytes) { return XmlInput(bytes, nullptr, {}); }

XmlInput XmlInput::File(const std::filesystem::path& file, const std::string& shown) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    throw RunError(kNoExisteArchivo, ErrorContext{shown});
  }
  if (error) throw RunError(std::string(kNoSePuedeLeer) + ": " + error.message(), {shown});
  if (!std::filesystem::is_regular_file(status)) {
    throw RunError(std::string(kNoSePuedeLeer) + ": no es un archivo normal", {shown});
  }
  auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*in) throw RunError(kNoSePuedeLeer, ErrorContext{shown});
  return XmlInput({}, std::move(in), shown);
}

int XmlInput::Read(char* buffer, int size) {
  if (problem_) return -1;
  if (size <= 0) return 0;
  size_t got = 0;
  if (file_) {
    file_->read(buffer, size);
    got = static_cast<size_t>(file_->gcount());
    if (file_->bad()) {
      problem_.emplace(kNoSePuedeLeer, ErrorContext{shown_});
      return -1;
    }
  } else {
    got = std::min(memory_.size(), static_cast<size_t>(size));
    std::memcpy(buffer, memory_.data(), got);
    memory_.remove_prefix(got);
  }
  read_ += got;
  // The parser counts its input in int.
  if (read_ > static_cast<size_t>(INT_MAX)) {
    problem_.emplace(kTooLarge, ErrorContext{shown_});
    return -1;
  }
  return static_cast<int>(got);
}

// --- XmlParser -----------------------------------------------------------------------

XmlParser::XmlParser(XmlInput& input, std::string shown, void* reader)
    : input_(input), shown_(std::move(shown)), reader_(reader) {
  InitXmlLibrary();
  ctxt_ =
      xmlCreateIOParserCtxt(nullptr, nullptr, ReadInput, nullptr, &input_, XML_CHAR_ENCODING_NONE);
  if (ctxt_ == nullptr || ctxt_->sax == nullptr) {
    if (ctxt_ != nullptr) xmlFreeParserCtxt(ctxt_);
    throw std::bad_alloc();
  }
  // No XML_PARSE_NOENT, DTDLOAD, DTDATTR, DTDVALID, XINCLUDE or HUGE: each of them
  // would make the parser read beyond the given bytes or lift its limits.
  xmlCtxtUseOptions(ctxt_, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ctxt_->_private = this;
  ctxt_->sax->serror = CollectProblem;
  ctxt_->sax->resolveEntity = RefuseEntity;
}

XmlParser::~XmlParser() {
  if (ctxt_->myDoc != nullptr) xmlFreeDoc(ctxt_->myDoc);
  xmlFreeParserCtxt(ctxt_);
}

XmlParser& XmlParser::Of(void* ctx) {
  return *static_cast<XmlParser*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

void XmlParser::Note(int line, const std::string& detail, bool too_large) {
  if (seen_) return;
  seen_ = true;
  line_ = line;
  detail_ = OneLine(detail);
  too_large_ = too_large;
}

void XmlParser::Stop() {
  stopped_ = true;
  xmlStopParser(ctxt_);
}

void XmlParser::Fail(std::string detail) {
  Note(ctxt_->input != nullptr ? ctxt_->input->line : 0, detail);
  failed_ = true;
  xmlStopParser(ctxt_);
}

void XmlParser::FailTooLarge() {
  Note(ctxt_->input != nullptr ? ctxt_->input->line : 0, kHugeTextNode, true);
  failed_ = true;
  xmlStopParser(ctxt_);
}

XmlDocPtr XmlParser::Run() {
  const int status = xmlParseDocument(ctxt_);
  XmlDocPtr doc(ctxt_->myDoc);
  ctxt_->myDoc = nullptr;
  if (input_.Problem()) throw *input_.Problem();
  if (input_.BytesRead() == 0) ThrowNotXml(shown_, 0, "el archivo está vacío");
  if (stopped_) return nullptr;
  // The tree builder stops the parser without marking the text ill-formed when it
  // meets a limit (a text node beyond 10 MB): what it built so far is not the
  // document, so that counts as a failure too.
  if (failed_ || status != 0 || !doc || !ctxt_->wellFormed || !ctxt_->nsWellFormed ||
      ctxt_->disableSAX != 0) {
    if (too_large_) ThrowTooLarge(shown_, line_);
    ThrowNotXml(shown_, line_, detail_);
  }
  return doc;
}

XmlDocPtr ParseXml(XmlInput& input, const std::string& file) {
  XmlParser parser(input, file);
  return parser.Run();
}

}  // namespace tt
