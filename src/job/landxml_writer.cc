/*
 * Builds the LandXML text in memory and hands it to the file in pieces. create() opens the file
 * and starts chunk_ with the document's head, write() adds one element per point and passes the
 * chunk on once it has reached kWriterPieceSize, and finish() adds the closing tags and writes
 * what is left. The calls must come in that order, since each continues the text that the one
 * before left in chunk_. A failure stays in error_, and write() and finish() then return false at
 * once.
 */
#include "job/landxml_writer.h"

#include <charconv>

#include "platform/fail.h"

#ifndef LINK_VERSION
#define LINK_VERSION "0"
#endif

namespace {

/// The length of the UTF-8 sequence at `at`, 0 when none starts there.
size_t utf8Length(const std::string& s, size_t at) {
  unsigned char c = static_cast<unsigned char>(s[at]);
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and bytes from 0xF5 up would lie
  // beyond U+10FFFF, so none of them starts a sequence. A continuation byte (0x80 to 0xBF) in this
  // place gives 0 too.
  size_t length = c < 0x80                ? 1
                  : c >= 0xC2 && c < 0xE0 ? 2
                  : c >= 0xE0 && c < 0xF0 ? 3
                  : c >= 0xF0 && c < 0xF5 ? 4
                                          : 0;
  // This comes before the loop so that s[at + i] stays inside the text; a sequence cut off by the
  // end counts as none.
  if (length == 0 || at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
  return length;
}

bool isUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    size_t length = utf8Length(s, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

/// Whether the text goes into an attribute as it is: printable ASCII
/// without a character that XML writes as a reference.
bool plainAttribute(const std::string& text) {
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '&' || c == '<' || c == '>' || c == '"') return false;
  }
  return true;
}

}  // namespace

std::string xmlAttribute(const std::string& text, bool* changed) {
  if (changed) *changed = false;
  if (plainAttribute(text)) return "\"" + text + "\"";
  bool utf8 = isUtf8(text);
  // The choice holds for the whole text: one malformed byte makes every byte from 0x80 up count as
  // Latin-1, even those that would form a proper sequence.
  if (changed) *changed = !utf8;
  std::string out = "\"";
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    // The code is split over two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    if (c >= 0x80 && !utf8) {
      // Latin-1: the byte is the character's code.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\t') {
      // An XML reader turns a bare tab in an attribute into a blank; the reference keeps it a tab,
      // so this is no change to tell.
      out += "&#9;";
    } else if (c < 0x20 || c == 0x7F) {
      out += ' ';
      if (changed) *changed = true;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

bool LandXmlWriter::create(const std::string& path, const JobPlan& plan) {
  if (!file_.create(path)) return fail(&error_, file_.error());
  // Any unit other than "foot" gets the metric element.
  std::string units =
      plan.units == "foot"
          ? "<Imperial areaUnit=\"squareFoot\" linearUnit=\"foot\" volumeUnit=\"cubicFeet\" "
            "temperatureUnit=\"fahrenheit\" pressureUnit=\"inHG\" angularUnit=\"decimal degrees\" "
            "directionUnit=\"decimal degrees\"/>"
          : "<Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
            "temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" angularUnit=\"decimal "
            "degrees\" directionUnit=\"decimal degrees\"/>";
  chunk_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.2 "
      "http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd\" "
      "version=\"1.2\" date=\"" +
      plan.date + "\" time=\"" + plan.time +
      "\">\r\n"
      "  <Units>\r\n"
      "    " +
      units +
      "\r\n"
      "  </Units>\r\n"
      "  <Application name=\"linkjob\" version=\"" LINK_VERSION
      "\"/>\r\n"
      "  <CgPoints name=" +
      xmlAttribute(plan.sourceName) + ">\r\n";
  return true;
}

bool LandXmlWriter::write(const JobPoint& p, WriteNotes* notes) {
  if (!error_.empty()) return false;
  char digits[16];
  chunk_.append("    <CgPoint name=\"");
  // to_chars writes no terminating zero, so the end of the digits comes from the pointer it
  // returns.
  chunk_.append(digits, std::to_chars(digits, digits + sizeof digits, p.number).ptr);
  chunk_ += '"';
  if (!p.texts.description.empty()) {
    bool changed = false;
    chunk_ += " code=";
    if (plainAttribute(p.texts.description)) {
      chunk_.append(1, '"').append(p.texts.description).append(1, '"');
    } else {
      chunk_ += xmlAttribute(p.texts.description, &changed);
    }
    // notes must point to an object whenever a description may need changes.
    if (changed)
      notes->changes.push_back(
          "the description holds characters that XML cannot hold as they are: bytes that are "
          "not UTF-8 are read as Latin-1, control characters become blanks");
  }
  chunk_.append(1, '>').append(p.texts.north).append(1, ' ').append(p.texts.east);
  if (p.hasElevation) chunk_.append(1, ' ').append(p.texts.elevation);
  chunk_ += "</CgPoint>\r\n";
  // Below the piece size the text waits in chunk_, so true does not yet mean that the point has
  // reached the file.
  if (chunk_.size() < kWriterPieceSize) return true;
  if (!file_.appendAtOnce(&chunk_)) return fail(&error_, file_.error());
  return true;
}

bool LandXmlWriter::finish() {
  if (!error_.empty()) return false;
  chunk_ += "  </CgPoints>\r\n</LandXML>\r\n";
  // A failed close() counts as a failed document, like a failed append().
  if (!file_.append(chunk_) || !file_.close()) return fail(&error_, file_.error());
  return true;
}
