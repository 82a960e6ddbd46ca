// SPDX-License-Identifier: MIT
#include "qtunicodetables.h"

#include <QChar>

#include <unicode/utf16.h>

#include <array>
#include <vector>

namespace {

// Answers the text engine's questions about a character (direction, script, general category) from
// QChar's tables, given in ICU's enum values. Direction and category are translated case by case
// on each call and keep no state. Script goes through a table that is built on the first call by
// asking Qt for the script of ICU's sample letters, and only read after that. StripLayout's
// constructor hands the resulting set of three functions to striptext::useUnicodeTables before a
// part is chosen.
UCharDirection qtDirection(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return U_LEFT_TO_RIGHT;
    case QChar::DirR:
        return U_RIGHT_TO_LEFT;
    case QChar::DirEN:
        return U_EUROPEAN_NUMBER;
    case QChar::DirES:
        return U_EUROPEAN_NUMBER_SEPARATOR;
    case QChar::DirET:
        return U_EUROPEAN_NUMBER_TERMINATOR;
    case QChar::DirAN:
        return U_ARABIC_NUMBER;
    case QChar::DirCS:
        return U_COMMON_NUMBER_SEPARATOR;
    case QChar::DirB:
        return U_BLOCK_SEPARATOR;
    case QChar::DirS:
        return U_SEGMENT_SEPARATOR;
    case QChar::DirWS:
        return U_WHITE_SPACE_NEUTRAL;
    case QChar::DirON:
        return U_OTHER_NEUTRAL;
    case QChar::DirLRE:
        return U_LEFT_TO_RIGHT_EMBEDDING;
    case QChar::DirLRO:
        return U_LEFT_TO_RIGHT_OVERRIDE;
    case QChar::DirAL:
        return U_RIGHT_TO_LEFT_ARABIC;
    case QChar::DirRLE:
        return U_RIGHT_TO_LEFT_EMBEDDING;
    case QChar::DirRLO:
        return U_RIGHT_TO_LEFT_OVERRIDE;
    case QChar::DirPDF:
        return U_POP_DIRECTIONAL_FORMAT;
    case QChar::DirNSM:
        return U_DIR_NON_SPACING_MARK;
    case QChar::DirBN:
        return U_BOUNDARY_NEUTRAL;
    // The isolates are numbered differently on the two sides: 19 is LRI in Qt but FSI in ICU, so a
    // plain cast would mix them up.
    case QChar::DirLRI:
        return U_LEFT_TO_RIGHT_ISOLATE;
    case QChar::DirRLI:
        return U_RIGHT_TO_LEFT_ISOLATE;
    case QChar::DirFSI:
        return U_FIRST_STRONG_ISOLATE;
    case QChar::DirPDI:
        return U_POP_DIRECTIONAL_ISOLATE;
    }
    // Reached only for a value that none of the cases names.
    return U_LEFT_TO_RIGHT;
}

// Qt and ICU number categories differently: Mark_NonSpacing is 0 in Qt, while 0 in ICU is
// U_UNASSIGNED and a non-spacing mark is 6. Each value therefore needs its own case.
UCharCategory qtCategory(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
        return U_NON_SPACING_MARK;
    case QChar::Mark_SpacingCombining:
        return U_COMBINING_SPACING_MARK;
    case QChar::Mark_Enclosing:
        return U_ENCLOSING_MARK;
    case QChar::Number_DecimalDigit:
        return U_DECIMAL_DIGIT_NUMBER;
    case QChar::Number_Letter:
        return U_LETTER_NUMBER;
    case QChar::Number_Other:
        return U_OTHER_NUMBER;
    case QChar::Separator_Space:
        return U_SPACE_SEPARATOR;
    case QChar::Separator_Line:
        return U_LINE_SEPARATOR;
    case QChar::Separator_Paragraph:
        return U_PARAGRAPH_SEPARATOR;
    case QChar::Other_Control:
        return U_CONTROL_CHAR;
    case QChar::Other_Format:
        return U_FORMAT_CHAR;
    case QChar::Other_Surrogate:
        return U_SURROGATE;
    case QChar::Other_PrivateUse:
        return U_PRIVATE_USE_CHAR;
    case QChar::Other_NotAssigned:
        return U_UNASSIGNED;
    case QChar::Letter_Uppercase:
        return U_UPPERCASE_LETTER;
    case QChar::Letter_Lowercase:
        return U_LOWERCASE_LETTER;
    case QChar::Letter_Titlecase:
        return U_TITLECASE_LETTER;
    case QChar::Letter_Modifier:
        return U_MODIFIER_LETTER;
    case QChar::Letter_Other:
        return U_OTHER_LETTER;
    case QChar::Punctuation_Connector:
        return U_CONNECTOR_PUNCTUATION;
    case QChar::Punctuation_Dash:
        return U_DASH_PUNCTUATION;
    case QChar::Punctuation_Open:
        return U_START_PUNCTUATION;
    case QChar::Punctuation_Close:
        return U_END_PUNCTUATION;
    case QChar::Punctuation_InitialQuote:
        return U_INITIAL_PUNCTUATION;
    case QChar::Punctuation_FinalQuote:
        return U_FINAL_PUNCTUATION;
    case QChar::Punctuation_Other:
        return U_OTHER_PUNCTUATION;
    case QChar::Symbol_Math:
        return U_MATH_SYMBOL;
    case QChar::Symbol_Currency:
        return U_CURRENCY_SYMBOL;
    case QChar::Symbol_Modifier:
        return U_MODIFIER_SYMBOL;
    case QChar::Symbol_Other:
        return U_OTHER_SYMBOL;
    }
    return U_UNASSIGNED;
}

// Qt's scripts in ICU's codes, read off ICU's sample letter of each script: the engine
// compares scripts and asks ICU which run right to left, and the first fonts ask ICU for a
// letter of each. A script of Qt's that ICU has no sample of gets a code of its own, past
// ICU's. The running Qt may be newer than the one the program was built with, and know
// scripts past QChar::ScriptCount (Qt 6.8 adds two to 6.4's): those are taken as they come.
class ScriptCodes
{
public:
    ScriptCodes()
        : m_codes(QChar::ScriptCount, USCRIPT_INVALID_CODE)
        , m_icuCodes(u_getIntPropertyMaxValue(UCHAR_SCRIPT) + 1)
    {
        // These three are set by hand before the loop, whose test for scripts past Script_Common
        // then leaves them alone.
        m_codes[QChar::Script_Unknown] = USCRIPT_UNKNOWN;
        m_codes[QChar::Script_Inherited] = USCRIPT_INHERITED;
        m_codes[QChar::Script_Common] = USCRIPT_COMMON;
        for (int32_t code = 0; code < m_icuCodes; ++code) {
            std::array<UChar, 8> sample{};
            // Reset on each round, because ICU functions return at once when handed a status that
            // already holds a failure.
            UErrorCode status = U_ZERO_ERROR;
            const int32_t length = uscript_getSampleString(
                    static_cast<UScriptCode>(code), sample.data(), int32_t(sample.size()), &status);
            if (U_FAILURE(status) || length <= 0)
                continue;
            // A sample beyond the basic plane takes two UTF-16 units, which U16_GET joins into one
            // code point.
            UChar32 letter = 0;
            U16_GET(sample.data(), 0, 0, length, letter);
            const auto script
                    = static_cast<std::size_t>(QChar::script(static_cast<char32_t>(letter)));
            // A script number past the table grows it. Numbers skipped on the way stay invalid
            // until a later sample fills them.
            if (script >= m_codes.size())
                m_codes.resize(script + 1, USCRIPT_INVALID_CODE);
            // The lowest ICU code wins where the samples of several fall into one Qt script. A
            // letter Qt does not know comes back as Script_Unknown and is passed over.
            if (script > QChar::Script_Common && m_codes[script] == USCRIPT_INVALID_CODE)
                m_codes[script] = static_cast<UScriptCode>(code);
        }
    }

    // Gives distinct codes to scripts without a sample: were m_icuCodes 200, Qt's script 150 would
    // become 350, which no ICU script has.
    UScriptCode of(QChar::Script script) const
    {
        const auto at = static_cast<std::size_t>(script);
        if (at < m_codes.size() && m_codes[at] != USCRIPT_INVALID_CODE)
            return m_codes[at];
        return static_cast<UScriptCode>(m_icuCodes + script);
    }

private:
    // Indexed by Qt's script number; USCRIPT_INVALID_CODE marks a script with no ICU code found.
    std::vector<UScriptCode> m_codes;
    // One past the highest script code of the running ICU: the loop's bound, and the base of the
    // codes made up in `of`.
    int32_t m_icuCodes;
};

UScriptCode qtScript(char32_t c)
{
    // Built once, on the first call, since the constructor walks through every ICU script.
    static const ScriptCodes codes;
    return codes.of(QChar::script(c));
}

// The functions are given by position, so their order must match UnicodeTables.
const striptext::UnicodeTables qt{ qtDirection, qtScript, qtCategory };

} // namespace

const striptext::UnicodeTables &qtUnicodeTables()
{
    return qt;
}
