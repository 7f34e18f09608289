// User data shown in a message: each byte a terminal would act on, or could not show, written as
// an escape, printable UTF-8 as it is, and the whole cut after 60 characters. And a translated
// text filled with its pieces, in its order or in the one a translation names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process/componi.h"
#include "process/stampabile.h"

namespace {

struct caso_stampabile {
    const char* nome;
    std::string dati;
    std::string mostrato;
};

void PrintTo(const caso_stampabile& c, std::ostream* os) { *os << c.nome; }

class Stampabile : public testing::TestWithParam<caso_stampabile> {};

// `n` copies of `pezzo`.
std::string ripeti(const std::string& pezzo, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += pezzo;
    return s;
}

const caso_stampabile stampabili[] = {
    {"Empty", "", ""},
    {"PlainText", "run.txt", "run.txt"},
    {"ItalianAndQuotes", "più «città»", "più «città»"},
    {"NoBreakSpace",
     "a\xC2\xA0"
     "b",
     "a\xC2\xA0"
     "b"},
    {"FourByteCharacter", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"TabNewlineReturn", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
    {"Backslash", "C:\\temp", "C:\\\\temp"},
    {"Nul",
     std::string("0\0"
                 "1",
                 3),
     "0\\x001"},
    {"EscapeSequences", "\x1b]0;pwned\a\x1b[2J", "\\x1b]0;pwned\\x07\\x1b[2J"},
    {"Delete", "\x7f", "\\x7f"},
    {"FormFeedVerticalTab", "\f\v", "\\x0c\\x0b"},
    {"C1Control",
     "\xC2\x9B"
     "2J",
     "\\xc2\\x9b2J"},
    {"OverlongTwoBytes", "\xC0\xAF", "\\xc0\\xaf"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
    {"Surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"CutSequence", "a\xE2\x82", "a\\xe2\\x82"},
    {"LoneContinuation",
     "\x80"
     "a",
     "\\x80a"},
    {"Latin1", "caf\xE9", "caf\\xe9"},
    {"LineSeparators",
     "a\xE2\x80\xA8"
     "b\xE2\x80\xA9",
     "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9"},
    {"DirectionControls",
     "\xE2\x80\xAE"
     "txt\xE2\x81\xA6",
     "\\xe2\\x80\\xaetxt\\xe2\\x81\\xa6"},
    {"PrintableNeighbours", "\xE2\x80\xA6\xE2\x80\xAF\xE2\x81\xA5", "\xE2\x80\xA6\xE2\x80\xAF\xE2\x81\xA5"},
    {"SixtyCharactersUncut", std::string(60, 'a'), std::string(60, 'a')},
    {"SixtyOneCut", std::string(61, 'a'), std::string(60, 'a') + "…"},
    {"CutCountsCharactersNotBytes", ripeti("è", 61), ripeti("è", 60) + "…"},
    {"CutCountsEscapedBytesOnce", std::string(61, '\n'), ripeti("\\n", 60) + "…"},
    {"HugeValue", std::string(1 << 20, '7'), std::string(60, '7') + "…"},
};

TEST_P(Stampabile, EscapedAndCut) { EXPECT_EQ(testo_stampabile(GetParam().dati), GetParam().mostrato); }

INSTANTIATE_TEST_SUITE_P(Messaggi, Stampabile, testing::ValuesIn(stampabili),
                         [](const testing::TestParamInfo<caso_stampabile>& i) {
                             return std::string(i.param.nome);
                         });

TEST(Componi, PiecesInOrderByNumberAndPercent) {
    EXPECT_EQ(componi("%s: %s", {"a", "b"}), "a: b");
    EXPECT_EQ(componi("%2$s prima di %1$s", {"a", "b"}), "b prima di a");
    EXPECT_EQ(componi("100%% di %s", {"x"}), "100% di x");
    // A piece is put in as it is, even where it holds a directive of its own.
    EXPECT_EQ(componi("«%s»", {"%s%%"}), "«%s%%»");
    // Too few pieces leave the places empty; anything else after % stays as written.
    EXPECT_EQ(componi("%s-%s-%3$s", {"a"}), "a--");
    EXPECT_EQ(componi("%d %", {}), "%d %");
    // Into a buffer of its own: the same text, cut where the buffer ends, always closed.
    char breve[8];
    EXPECT_EQ(componi_in(breve, sizeof breve, "%2$s: %1$s%%", {"abc", "de"}), 7u);
    EXPECT_STREQ(breve, "de: abc");
    char lungo[32];
    EXPECT_EQ(componi_in(lungo, sizeof lungo, "%s-%s-%3$s %d", {"a"}), 6u);
    EXPECT_STREQ(lungo, "a-- %d");
}

}  // namespace
