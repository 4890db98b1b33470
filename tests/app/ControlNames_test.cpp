// Every name the program addresses the main window's controls by is a control
// of the window the program builds: the names written in the sources (read
// from the sources themselves, so that a name added later is covered too)
// and the names the real port is asked for while the program runs.
#include "tests/app/WiredProgram.h"

#include "captions/Language.h"
#include "digital/DigitRecords.h"
#include "digital/DigitStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A name as a source file writes it.
struct NameUse {
    std::string where;  // file:line
    std::string name;   // the control, or the base name of an indexed one
    bool indexed = false;
    std::string index;  // the index expression of an indexed name
};

// The indices an index expression that is neither a number nor the variable
// of a counting loop can take, by the base name and the expression. A new
// expression of that kind fails the walk until its indices are listed here.
struct IndexRange {
    const char* base;
    const char* expression;
    int first, last;
};
const IndexRange kIndexRanges[] = {
    // The unit pairs of the analog status panels and of the typed entries.
    {"VAresBtn", "c.unitPairs[i]", 0, 6},
    {"mVAresBtn", "c.unitPairs[i]", 0, 6},
    {"VAresBtn", "pair", 0, 6},
    {"mVAresBtn", "pair", 0, 6},
    // The standard-wave buttons and the side bar's tools.
    {"WaveAresBtn", "tool", 0, 8},
    {"ActiveBar21.Tool", "tool", 0, 14},
    // The buttons of the menu bar.
    {"MnuBtnAresBtn", "index", 0, 8},
    {"MnuBtnAresBtn", "button", 0, 8},
};

std::vector<std::string> SourceFolders() {
    std::vector<std::string> folders;
    std::stringstream list(QUILLON_FOLDER_LIST);
    for (std::string folder; std::getline(list, folder, ',');) folders.push_back(folder);
    return folders;
}

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::size_t SkipSpace(const std::string& s, std::size_t at) {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    return at;
}

int LineOf(const std::string& s, std::size_t at) {
    return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The string literal at `at` (after spaces), when the argument is that
// literal alone; `at` moves past it.
bool LiteralArgument(const std::string& s, std::size_t& at, std::string& literal) {
    std::size_t p = SkipSpace(s, at);
    if (p >= s.size() || s[p] != '"') return false;
    const std::size_t end = s.find('"', p + 1);
    if (end == std::string::npos) return false;
    literal = s.substr(p + 1, end - p - 1);
    at = SkipSpace(s, end + 1);
    return at < s.size() && (s[at] == ',' || s[at] == ')');
}

// The port's routines that take a control's name first.
const std::set<std::string> kPortRoutines = {"SetEnabled", "SetVisible", "SetCaption",
                                             "SetFace",    "SetText",    "SetToolTip",
                                             "SetChecked", "SetLocked",  "SetListItems",
                                             "Enabled"};

// Every literal name passed to the port's routines and to Indexed in `text`.
void ScanSource(const std::string& file, const std::string& text, std::vector<NameUse>& uses) {
    for (std::size_t at = text.find("Ui()"); at != std::string::npos; at = text.find("Ui()", at + 4)) {
        if (at > 0 && IdentifierChar(text[at - 1])) continue;
        std::size_t p = SkipSpace(text, at + 4);
        if (p >= text.size() || text[p] != '.') continue;
        p = SkipSpace(text, p + 1);
        std::size_t end = p;
        while (end < text.size() && IdentifierChar(text[end])) ++end;
        if (!kPortRoutines.count(text.substr(p, end - p))) continue;
        p = SkipSpace(text, end);
        if (p >= text.size() || text[p] != '(') continue;
        ++p;
        std::string name;
        if (LiteralArgument(text, p, name)) uses.push_back({file + ":" + std::to_string(LineOf(text, at)), name, false, ""});
    }
    const std::string call = "Indexed(";
    for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + call.size())) {
        if (at > 0 && IdentifierChar(text[at - 1])) continue;
        std::size_t p = at + call.size();
        std::string base;
        if (!LiteralArgument(text, p, base) || text[p] != ',') continue;
        // The index expression, up to the call's closing parenthesis.
        std::size_t q = p + 1;
        int depth = 0;
        for (; q < text.size(); ++q) {
            if (text[q] == '(' || text[q] == '[') ++depth;
            if (text[q] == ')' || text[q] == ']') {
                if (depth == 0) break;
                --depth;
            }
        }
        std::string index = text.substr(p + 1, q - p - 1);
        index.erase(0, index.find_first_not_of(" \t\n"));
        index.erase(index.find_last_not_of(" \t\n") + 1);
        uses.push_back({file + ":" + std::to_string(LineOf(text, at)), base, true, index});
    }
}

// Calls `visit` with the path (from the source root) and the text of every
// source and header of the program's folders.
void ForEachSource(const std::function<void(const std::string&, const std::string&)>& visit) {
    for (const std::string& folder : SourceFolders()) {
        const fs::path dir = fs::path(QUILLON_SOURCE_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            visit(fs::relative(e.path(), QUILLON_SOURCE_DIR).string(), text.str());
        }
    }
}

std::vector<NameUse> NamesInTheSources() {
    std::vector<NameUse> uses;
    ForEachSource([&](const std::string& path, const std::string& text) { ScanSource(path, text, uses); });
    return uses;
}

// The whole-number constants the sources define (constexpr int NAME = N).
std::map<std::string, int> ConstantsInTheSources() {
    std::map<std::string, int> constants;
    const std::regex constant("constexpr\\s+int\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*([0-9]+)\\s*;");
    ForEachSource([&](const std::string&, const std::string& t) {
        for (std::sregex_iterator m(t.begin(), t.end(), constant), end; m != end; ++m)
            constants[(*m)[1]] = std::stoi((*m)[2]);
    });
    return constants;
}

// The indices an indexed name takes: a number; the variable of a counting
// loop written just before the use, its bounds numbers or constants of the
// sources; or an expression listed in kIndexRanges. Empty when none of these
// tells.
std::vector<int> IndicesOf(const NameUse& use, const std::string& text, std::size_t at,
                           const std::map<std::string, int>& constants = {}) {
    if (std::regex_match(use.index, std::regex("[0-9]+"))) return {std::stoi(use.index)};
    for (const IndexRange& r : kIndexRanges) {
        if (use.name == r.base && use.index == r.expression) {
            std::vector<int> all;
            for (int i = r.first; i <= r.last; ++i) all.push_back(i);
            return all;
        }
    }
    if (!std::regex_match(use.index, std::regex("[A-Za-z_][A-Za-z0-9_]*"))) return {};
    // The nearest loop over that variable in the lines before the use.
    const std::size_t from = text.rfind('\n', at > 600 ? at - 600 : 0);
    const std::string before = text.substr(from == std::string::npos ? 0 : from, at - (from == std::string::npos ? 0 : from));
    const std::regex loop("for \\(int " + use.index + " = ([0-9]+); " + use.index +
                          " (<=?) ([0-9]+|[A-Za-z_][A-Za-z0-9_]*);");
    auto value = [&constants](const std::string& bound) {
        if (std::isdigit(static_cast<unsigned char>(bound[0]))) return std::stoi(bound);
        auto it = constants.find(bound);
        return it == constants.end() ? -1 : it->second;
    };
    std::smatch m;
    std::string rest = before;
    int first = -1, last = -1;
    while (std::regex_search(rest, m, loop)) {
        first = std::stoi(m[1]);
        last = value(m[3]);
        if (last >= 0 && m[2] == "<") --last;
        rest = m.suffix();
    }
    std::vector<int> all;
    for (int i = first; first >= 0 && i <= last; ++i) all.push_back(i);
    return all;
}

class ControlNamesTest : public WiredProgramTest {};

// The names the sources write: each plain name is a control; each indexed
// name is one with every index it is used with.
TEST_F(ControlNamesTest, EveryNameInTheSourcesIsAControlOfTheMainWindow) {
    StartProgram();
    const std::vector<std::string> names = form->ControlNames();
    const std::set<std::string> controls(names.begin(), names.end());

    // Each file read once more for the loops before its indexed names.
    std::map<std::string, std::string> texts;
    auto textOf = [&texts](const std::string& where) -> const std::string& {
        const std::string file = where.substr(0, where.find(':'));
        auto it = texts.find(file);
        if (it != texts.end()) return it->second;
        std::ifstream in(fs::path(QUILLON_SOURCE_DIR) / file);
        std::stringstream text;
        text << in.rdbuf();
        return texts[file] = text.str();
    };

    const std::vector<NameUse> uses = NamesInTheSources();
    const std::map<std::string, int> constants = ConstantsInTheSources();
    int plain = 0, indexed = 0;
    for (const NameUse& use : uses) {
        if (!use.indexed) {
            ++plain;
            EXPECT_TRUE(controls.count(use.name)) << use.where << ": no control named " << use.name;
            continue;
        }
        ++indexed;
        const std::string& text = textOf(use.where);
        const int line = std::stoi(use.where.substr(use.where.find(':') + 1));
        std::size_t at = 0;
        for (int l = 1; l < line; ++l) at = text.find('\n', at) + 1;
        at = text.find("Indexed(", at);
        const std::vector<int> indices = IndicesOf(use, text, at, constants);
        EXPECT_FALSE(indices.empty()) << use.where << ": the indices of Indexed(\"" << use.name << "\", "
                                      << use.index << ") are not known; list them in kIndexRanges";
        for (int i : indices)
            EXPECT_TRUE(controls.count(Indexed(use.name, i)))
                << use.where << ": no control named " << Indexed(use.name, i);
    }
    // The walk found the names: the port's uses across the folders, the
    // digital status bar's among them, and the control arrays.
    EXPECT_GT(plain, 100);
    EXPECT_GT(indexed, 15);
    auto used = [&uses](const std::string& name) {
        return std::any_of(uses.begin(), uses.end(), [&](const NameUse& u) { return u.name == name; });
    };
    EXPECT_TRUE(used("picDigitFind_Edit"));
    EXPECT_TRUE(used("lblTimeBar") || used("picDigitDispTimeBar"));
    EXPECT_TRUE(used("VAresBtn"));
    StopProgram();
}

// The reader itself: what it takes as a name and what it leaves.
TEST(ControlNameScan, ReadsLiteralNamesOfThePortAndOfIndexed) {
    std::vector<NameUse> uses;
    ScanSource("f.cpp",
               "Ui().SetEnabled(\"CutAresBtn\", false);\n"
               "Ui().SetCaption(\n    \"lblX\", text);\n"
               "Ui().SetVisible(name, true);\n"          // a variable: not a literal
               "Ui().SetText(\"lbl\" + n, t);\n"         // a composed name: not a literal
               "Ui().ActiveChildTag();\n"                // not a name
               "bool on = Ui().Enabled(\"PasteAresBtn\");\n"
               "b = Button(Indexed(\"WaveAresBtn\", c.pairs[i]));\n"
               "MyIndexed(\"Other\", 1);\n",
               uses);
    std::vector<std::string> seen;
    for (const NameUse& u : uses) seen.push_back(u.where + " " + u.name + (u.indexed ? "[" + u.index + "]" : ""));
    EXPECT_EQ(seen, (std::vector<std::string>{"f.cpp:1 CutAresBtn", "f.cpp:2 lblX", "f.cpp:7 PasteAresBtn",
                                              "f.cpp:8 WaveAresBtn[c.pairs[i]]"}));

    const std::string loop = "    for (int i = 0; i <= 6; ++i) {\n        Ui().SetEnabled(Indexed(\"VAresBtn\", i), false);";
    EXPECT_EQ(IndicesOf({"f", "VAresBtn", true, "i"}, loop, loop.find("Indexed")),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    const std::string below = "for (int k = 2; k < 4; ++k) Ui().SetEnabled(Indexed(\"B\", k), false);";
    EXPECT_EQ(IndicesOf({"f", "B", true, "k"}, below, below.find("Indexed")), (std::vector<int>{2, 3}));
    const std::string named = "for (int i = 0; i < Buttons; ++i) Ui().SetEnabled(Indexed(\"B\", i), true);";
    EXPECT_EQ(IndicesOf({"f", "B", true, "i"}, named, named.find("Indexed"), {{"Buttons", 3}}),
              (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(IndicesOf({"f", "B", true, "i"}, named, named.find("Indexed")), std::vector<int>{});
    EXPECT_EQ(IndicesOf({"f", "B", true, "3"}, "", 0), std::vector<int>{3});
    EXPECT_EQ(IndicesOf({"f", "B", true, "n + 1"}, "", 0), std::vector<int>{});
}

// The names the real port is asked for while the program runs through its
// analog and digital states in both languages name controls.
TEST_F(ControlNamesTest, TheRunningProgramAsksThePortForNoUnknownName) {
    const std::vector<std::string> before = shell::UnknownControlNames();
    StartShownProgram();
    for (int language : {LanguageChinese, LanguageEnglish}) {
        captions::SwitchLanguage(language);
        ASSERT_NE(OpenPlaced(false, QRect(0, 0, 500, 400)), nullptr);
        ASSERT_NE(OpenPlaced(true, QRect(40, 40, 500, 400)), nullptr);
        const int slot = digital::ActiveDigitSlot();
        ASSERT_GE(slot, 0);
        digital::DigitWaveRecord& d = digital::DigitWaves[slot];
        for (int state = 0; state < 5; ++state) {
            d.PointEditMode = state == 1;
            d.FindMode = state == 2;
            d.HasSelection = state == 3;
            d.ShowTime = state == 4;
            digital::RefreshDigitStatusBar();
            digital::UpdateDigitToolbar();
        }
        d.PointEditMode = d.FindMode = d.HasSelection = d.ShowTime = false;
        Settle();
    }
    EXPECT_EQ(shell::UnknownControlNames(), before);
    StopProgram();
}

}  // namespace
