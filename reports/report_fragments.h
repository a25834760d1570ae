#pragma once
// The HTML pieces every document is assembled from. They are joined into lines exactly as the
// generators append them, so each constant is kept character for character.

#include <string>
#include <string_view>

#include "reports/report_lines.h"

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

// The cells of the long tables' rows, as Markup: nearly all of a long document is made of them.
inline constexpr Markup kTd2 = "<TD width=\"2%\" align=\"center\">"; // no space entity
inline constexpr Markup kTd17 = "<TD width=\"17%\" align=\"center\">&nbsp;";
inline constexpr Markup kTd8 = "<TD width=\"8%\" align=\"center\">&nbsp;";
inline constexpr Markup kTd18 = "<TD width=\"18%\" align=\"center\">&nbsp;";
inline constexpr Markup kTd12 = "<TD width=\"12%\" align=\"center\">&nbsp;";
inline constexpr Markup kCellEnd = "</TD>";
inline constexpr Markup kRowBreak = "</TR><TR>";

// The width of a line left blank for handwriting (then "<BR>").
inline constexpr Repeated kBlankLine{'_', 79};

// Texts from the image or the settings may hold markup characters; they are printed as text.
std::string HtmlEscape(std::string_view text);

// H2 open + n + ". " + title + H2 close, as WriteSectionOpening writes it.
std::string SectionHeading(std::string_view n, std::string_view title);

} // namespace kovl
