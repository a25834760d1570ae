#pragma once
// The HTML pieces every document is assembled from. They are joined into lines exactly as the
// generators append them, so each constant is kept character for character.

#include <string>
#include <string_view>

namespace kovl {

inline constexpr const char* kH1Open = "<H1 align=\"center\">";
inline constexpr const char* kH1Close = "</H1>";
inline constexpr const char* kH2Open = "<H2 align=\"left\"><U>";
inline constexpr const char* kH2Close = "</H2></U>"; // the tags close in this order
inline constexpr const char* kParagraphOpen = "<P align=\"left\">";

inline constexpr const char* kPlainTable =
    "<TABLE style=\"font-size: 12pt; margin-top: 5\" cellpadding=\"0\" cellspacing=\"0\" "
    "width=\"100%\" id=\"AutoNumber1\">";
inline constexpr const char* kRuledTable =
    "<TABLE border=\"1\" bordercolor=\"#111111\" style=\"font-size: 11pt; margin-top: 5\" "
    "cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" id=\"AutoNumber1\">";

inline constexpr const char* kTh2 = "<TH width=\"2%\" align=\"center\">";
inline constexpr const char* kTh17 = "<TH width=\"17%\" align=\"center\">";
inline constexpr const char* kTh7 = "<TH width=\"7%\" align=\"center\">";
inline constexpr const char* kTh8 = "<TH width=\"8%\" align=\"center\">";
inline constexpr const char* kTh18 = "<TH width=\"18%\" align=\"center\">";
inline constexpr const char* kTh12 = "<TH width=\"12%\" align=\"center\">";

// The cells open every line of the long tables: as views their length is known without a scan.
inline constexpr std::string_view kTd2 = "<TD width=\"2%\" align=\"center\">"; // no space entity
inline constexpr std::string_view kTd17 = "<TD width=\"17%\" align=\"center\">&nbsp;";
inline constexpr std::string_view kTd8 = "<TD width=\"8%\" align=\"center\">&nbsp;";
inline constexpr std::string_view kTd18 = "<TD width=\"18%\" align=\"center\">&nbsp;";
inline constexpr std::string_view kTd12 = "<TD width=\"12%\" align=\"center\">&nbsp;";

// Texts from the image or the settings may hold markup characters; they are printed as text.
std::string HtmlEscape(std::string_view text);

// H2 open + n + ". " + title + H2 close. The paragraph-open line that follows is appended
// separately by the caller.
std::string SectionHeading(std::string_view n, std::string_view title);

// A labelled value line: label (ending in its dot leader and "<B>") + escaped value + closing.
std::string LabelledValue(std::string_view label, std::string_view value,
                          std::string_view closing = "</B><BR>");
// The same for item `n` of a section: n + label + escaped value + closing.
std::string NumberedValue(std::string_view n, std::string_view label, std::string_view value,
                          std::string_view closing = "</B><BR>");

} // namespace kovl
