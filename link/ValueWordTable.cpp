/*
 * Translates the words a controller displays into the codes that are written in their place. A
 * caller picks the table with forModel, looks the word up with codeOf and checks the result with
 * isUnwritable. The tables are constant, and their row order is part of the data because the first
 * match decides. Codes are not unique within a table, so a code cannot be turned back into its
 * word.
 */
#include "link/ValueWordTable.h"

#include "link/ModelFamily.h"

#include <array>
#include <span>

namespace {

// Both pointers refer to string literals, which live as long as the program. The code is text and
// not a number because "#" has to fit in as well.
struct ValueWord
{
    const char* word;
    const char* code;
};

// The row count is part of the type. An extra row does not compile until the count is raised,
// while a count that is too high adds rows with null pointers, which rowCount would include.
constexpr std::array<ValueWord, 42> kSmall = {{
    {"DAG", "1"},      {"NACHT", "0"},    {"ALARM", "1"},    {"OK", "0"},
    {"AAN", "1"},      {"UIT", "0"},      {"OPEN", "0"},     {"DICHT", "1"},
    {"WATER", "0"},    {"LUCHT", "1"},    {"NOP", "0"},      {"DIN", "1"},
    {"DIN NOT", "2"},  {"AND", "3"},      {"AND NOT", "4"},  {"OR", "5"},
    {"OR NOT", "6"},   {"NAND", "7"},     {"NAND NOT", "8"}, {"NOR", "9"},
    {"NOR NOT", "10"}, {"XOR", "11"},     {"XOR NOT", "12"}, {"XNOR", "13"},
    {"XNOR NOT", "14"}, {"DOUT", "15"},   {"AIN", "16"},     {"AOUT", "17"},
    {">", "18"},       {"<", "19"},       {"=", "20"},       {"<>", "21"},
    {"+", "22"},       {"-", "23"},       {"*", "24"},       {"/", "25"},
    {">=", "26"},      {"<=", "27"},      {"MAX", "28"},     {"MIN", "29"},
    {"JA", "1"},       {"NEE", "0"},
}};

// The same word can carry another code than in the small table: "AND" is 10 here and 3 there,
// "MAX" is 50 here and 28 there. A table that does not belong to the model would therefore yield a
// valid-looking but different code. "IV HOLD" stands here twice, first with 72 and later with "#";
// the search returns 72, so moving the "#" rows up would make such words unwritable.
constexpr std::array<ValueWord, 146> kLarge = {{
    {"NOP", "0"},          {"DIN", "1"},          {"DIN NOT", "2"},      {"DINAL", "3"},
    {"DIN NOTAL", "4"},    {"AIN", "5"},          {"AINL", "8"},         {"AINH", "9"},
    {"AND", "10"},         {"AND NOT", "11"},     {"OR", "12"},          {"OR NOT", "13"},
    {"NAND", "14"},        {"NAND NOT", "15"},    {"NOR", "16"},         {"NOR NOT", "17"},
    {"XOR", "18"},         {"XOR NOT", "19"},     {"XNOR", "20"},        {"XNOR NOT", "21"},
    {">", "30"},           {"<", "31"},           {">=", "32"},          {"<=", "33"},
    {"=", "34"},           {"<>", "35"},          {"+", "40"},           {"-", "41"},
    {"*", "42"},           {"/", "43"},           {"ABS", "44"},         {"KONST", "45"},
    {"POWER", "46"},       {"SQRT", "47"},        {"MAX", "50"},         {"MIN", "51"},
    {"FF RESET", "52"},    {"IF THEN", "53"},     {"ANDB", "60"},        {"ORB", "61"},
    {"NANDB", "62"},       {"XORB", "63"},        {"IV PRESET", "70"},   {"UV PRESET", "71"},
    {"IV HOLD", "72"},     {"UV HOLD", "73"},     {"TL RESET", "74"},    {"MINTH GEW", "75"},
    {"MAXTH GEW", "76"},   {"REL.VOCHT", "77"},   {"DAUWPUNT", "78"},    {"ENTHALPIE", "79"},
    {"DOUT", "80"},        {"DOUTA", "81"},       {"OUT", "82"},         {"AOUT", "82"},
    {"DIN POMP", "6"},     {"COUNTDOWN", "7"},    {"PI GEM.", "54"},     {"IVUV RSET", "55"},
    {"3P LTIJD", "56"},    {"END", "83"},         {"NATTE BOL", "69"},   {"IV HOLD", "#"},
    {"UV HOLD", "#"},      {"IV PRESET", "#"},    {"UV PRESET", "#"},    {"TL PRESET", "#"},
    {"SRFF RSET", "#"},    {"ELSE", "#"},         {"MINTH HYS", "#"},    {"MAXTH HYS", "#"},
    {"ABS.LV.", "#"},      {"PI WENS", "#"},      {"PI PBAND", "#"},     {"PI TAU I", "#"},
    {"PI INTGR", "#"},     {"IV STAND", "#"},     {"UV STAND", "#"},     {"TL GETELD", "#"},
    {"ERROR", "#"},        {"3P PULS", "#"},      {"3P CYCLUS", "#"},    {"3P DICHT", "#"},
    {"3P OPEN", "#"},      {"DAG", "1"},          {"NACHT", "0"},        {"ALARM", "1"},
    {"OK", "0"},           {"AAN", "1"},          {"UIT", "0"},          {"OPEN", "0"},
    {"DICHT", "1"},        {"WATER", "0"},        {"LUCHT", "1"},        {"JA", "1"},
    {"NEE", "0"},          {"Wekelijks", "1"},    {"Branduren", "2"},    {"Seizoen", "3"},
    {"Voor+navw", "2"},    {"Opendicht", "2"},    {"Eenvoudig", "2"},    {"Strategie", "3"},
    {"Proport.", "1"},     {"Niet prop", "2"},    {"Losstaand", "0"},    {"Nabehand.", "1"},
    {"VB:max.IB", "2"},    {"VB:min.IB", "3"},    {"Pomp", "0"},         {"Wasser", "1"},
    {"Inv.", "1"},         {"Alrm.", "2"},        {"Inv+Alrm", "3"},     {"Op", "1"},
    {"Neer", "2"},         {"Op+neer", "3"},      {"Onder", "0"},        {"Boven", "1"},
    {"Nederlnds", "0"},    {"Deutsch", "1"},      {"English", "2"},      {"Francais", "3"},
    {"Tstand by", "0"},    {"Tcomfort", "1"},     {"Tvast", "3"},        {"Verwarmen", "0"},
    {"Koelen", "1"},       {"OK", "0"},           {"Blokkeer", "1"},     {"Uit", "0"},
    {"Comfort", "1"},      {"Stand by", "2"},     {"Nacht", "3"},        {"Nacht vnt", "4"},
    {"Opstoken", "5"},     {"Kl.m.opst", "6"},    {"Niet", "0"},         {"VW", "1"},
    {"KO", "2"},           {"VW+KO", "3"},        {"Standaard", "0"},    {"Special", "1"},
    {"Laagste", "0"},      {"Hoogste", "1"},
}};

// Groups of words follow one another, each numbered from 0, and the search runs across the groups.
// "OK" appears in several of them and is answered by its first row, with 0. A new word therefore
// needs a look at all the rows above it.
constexpr std::array<ValueWord, 88> kSeralo = {{
    {"Nee", "0"},
    {"Ja", "1"},
    {"OK", "0"},
    {"ALARM", "1"},
    {"Impuls", "0"},
    {"DTMF", "1"},
    {"Aard", "0"},
    {"Flash", "1"},
    {"OK", "0"},
    {"ALARM", "1"},
    {"MES6-KIEZER", "2"},
    {"MODEM", "3"},
    {"RUST", "0"},
    {"UITBEL-INIT", "1"},
    {"UITBEL-INIT-R", "2"},
    {"UITBEL", "3"},
    {"UITBEL-R", "4"},
    {"VERBINDING-ORG", "5"},
    {"VERBREKEN-W", "6"},
    {"VERBREKEN-H", "7"},
    {"VERBREKEN-HR", "8"},
    {"HANGOP", "9"},
    {"HANGOP-R", "10"},
    {"", "11"},
    {"INIT", "12"},
    {"INIT-R", "13"},
    {"INIT-FAIL", "14"},
    {"RESET", "15"},
    {"RESET-D", "16"},
    {"UIT", "17"},
    {"VERBINDING-ANS", "18"},
    {"WACHT OP CONNECT", "19"},
    {"VERBINDING MET SMS/SEMA-COMP", "20"},
    {"WACHT OP IAP STARTCHAR ", "21"},
    {"WACHT OP IAP COMMANDO", "22"},
    {"ZEND NUMMER IAP", "23"},
    {"ZEND UCP-MELDING", "24"},
    {"WACHT OP UCP-STX", "25"},
    {"WACHT OP UCP-RES", "26"},
    {"TEST UCP-RESPONSE", "27"},
    {"STEL UITWIJKMETHODE IN", "28"},
    {"VERBINDING MET TC", "29"},
    {"ZEND FUNCTIEREGEL", "30"},
    {"WACHT OP ALARM AANVRAAG VAN TC", "31"},
    {"ZEND ALARM NAAR TC", "32"},
    {"WACHT OP BEVESTIGING VAN TC", "33"},
    {"N81", "0"},
    {"N82", "1"},
    {"E71", "2"},
    {"E72", "3"},
    {"Nee", "0"},
    {"Ja", "1"},
    {"OK", "0"},
    {"ALARM", "1"},
    {"Nederlands", "0"},
    {"Duits", "1"},
    {"Engels", "2"},
    {"Zondag", "0"},
    {"Maandag", "1"},
    {"Dinsdag", "2"},
    {"Woensdag", "3"},
    {"Donderdag", "4"},
    {"Vrijdag", "5"},
    {"Zaterdag", "6"},
    {"OK*", "0"},
    {"ALARM*", "1"},
    {"OK", "2"},
    {"ALARM", "3"},
    {"Niet", "0"},
    {"Mes6 Ned", "1"},
    {"Mes6 Bel", "2"},
    {"SemaDigit", "3"},
    {"SemaTone", "4"},
    {"ZbModemT", "5"},
    {"ZbModemNT", "6"},
    {"MK08-1", "7"},
    {"Semadienst Ned", "8"},
    {"Semadienst Bel", "9"},
    {"SMS-dienst Ned", "10"},
    {"SMS-dienst Bel", "11"},
    {"Ser+Vraag", "12"},
    {"Nederland", "0"},
    {"Belgie", "1"},
    {"Duitsland", "2"},
    {"Engeland", "3"},
    {"NO", "0"},
    {"NC", "1"},
    {"OK", "0"},
}};

// The span is a view of a constant table, so nothing is copied and the result stays valid for the
// whole run.
std::span<const ValueWord> rowsOf(ValueWordTable::Table table)
{
    switch (table) {
    case ValueWordTable::Table::Seralo: return kSeralo;
    case ValueWordTable::Table::Large: return kLarge;
    // Leaves the switch and shares the final return, so a value outside the enumeration also gets
    // the small table.
    case ValueWordTable::Table::Small: break;
    }
    return kSmall;
}

// The comparison of the controllers' own tools: ASCII letters fold, nothing else does.
bool equalsIgnoringAsciiCase(const QString& value, QLatin1String word)
{
    // The whole word has to match, blanks included: nothing is trimmed, and a word that was cut
    // short finds no row.
    if (value.size() != word.size())
        return false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        char16_t a = value[i].unicode();
        // The step through unsigned char keeps Latin-1 characters above 127 positive where char is
        // signed; otherwise they would widen to a wrong UTF-16 value.
        char16_t b = static_cast<unsigned char>(word[i].toLatin1());
        if (a >= 'a' && a <= 'z')
            a = static_cast<char16_t>(a - 'a' + 'A');
        // The table word is folded too, because the tables hold mixed case: "wekelijks" and
        // "Wekelijks" both become "WEKELIJKS" before they are compared.
        if (b >= 'a' && b <= 'z')
            b = static_cast<char16_t>(b - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

ValueWordTable::Table ValueWordTable::forModel(const QString& model)
{
    // The model name is compared with its case, unlike the value words; "seralo" goes on to the
    // family test below.
    if (model == QLatin1String("Seralo"))
        return Table::Seralo;
    if (IsLargeOrQM5(model))
        return Table::Large;
    return Table::Small;
}

// Nothing and "#" mean different things: nothing says that the word is unknown in this table, "#"
// that it is known but cannot be written. The "#" is returned like any other code, so the caller
// has to test for it before sending.
std::optional<QString> ValueWordTable::codeOf(Table table, const QString& value)
{
    if (value.isEmpty())
        return std::nullopt;
    for (const ValueWord& row : rowsOf(table)) {
        if (equalsIgnoringAsciiCase(value, QLatin1String(row.word)))
            return QString::fromLatin1(row.code);
    }
    return std::nullopt;
}

// Counts rows and not distinct words; duplicates and "#" rows are included, which gives 42, 146
// and 88.
int ValueWordTable::rowCount(Table table)
{
    return static_cast<int>(rowsOf(table).size());
}
