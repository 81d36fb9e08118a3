/*
 * Turns the bytes of a spreadsheet export into lesson verbs and a list of faults. readLessonTable
 * decodes the bytes, trying UTF-16 (marked, or told by its NUL pattern), then UTF-8, then code
 * page 932. It maps characters to their stored neighbours and picks tab or comma from the first
 * line. It then splits rows with spreadsheet quoting, skips leading empty rows and one header, and
 * keeps each four-cell row as a verb. The verb count covers every nonempty data row, and
 * lessonFaults places its faults through table.rows, which runs parallel to table.verbs.
 */
#include "lesson/lesson_table.h"

#include "core/cp932.h"
#include "lesson/lesson_rules.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

// The context of these messages for translation.
struct LessonTableText {
    Q_DECLARE_TR_FUNCTIONS(LessonTableText)
};

// Indexed by WordColumn, so the order must stay Present, Past, Participle, Gloss;
// QT_TRANSLATE_NOOP only marks the names, and the tr call where a fault is placed translates them.
const char *const kColumnNames[] = {QT_TRANSLATE_NOOP("LessonTableText", "present form"),
                                    QT_TRANSLATE_NOOP("LessonTableText", "past form"),
                                    QT_TRANSLATE_NOOP("LessonTableText", "past participle"),
                                    QT_TRANSLATE_NOOP("LessonTableText", "meaning")};

// Either text with its encoding name, or a fault with both others empty; readLessonTable tests
// only the fault.
struct Decoded {
    QString text;
    QString encoding;
    QString fault;
};

// Any decoding error gives nullopt, so one bad sequence rejects the whole text rather than turning
// into replacement characters.
std::optional<QString> strictly(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The first line (from 1) of `bytes` that is not code page 932.
int firstBadCp932Line(const QByteArray &bytes)
{
    // Splits on LF only, so a CR LF line keeps its CR, which decodes as plain ASCII; with CR-only
    // line ends the whole file is one line and the answer is 1, as it also is when no single line
    // fails.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!cp932::decode(lines[i]))
            return int(i) + 1;
    return 1;
}

// Whether `bytes`, which start with no byte-order mark, are UTF-16 all the
// same, as some spreadsheets save "Unicode" text: UTF-16 puts a NUL in every
// ASCII character (the forms, the separators, the line ends), on its high
// byte, and a lesson is ASCII for the most part. A stray NUL in UTF-8 or
// code page 932 text is no such pattern.
std::optional<QStringConverter::Encoding> unmarkedUtf16(const QByteArray &bytes)
{
    // Example: "go\r\n" in UTF-16LE is 67 00 6F 00 0D 00 0A 00, four NULs at odd offsets and none
    // at even ones.
    qsizetype evenNuls = 0;
    qsizetype oddNuls = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? evenNuls : oddNuls);
    const qsizetype high = std::max(evenNuls, oddNuls);
    const qsizetype low = std::min(evenNuls, oddNuls);
    // Needs NULs in at least an eighth of the bytes on the heavier side, and at least four times
    // as many as on the other: 400 odd and 10 even NULs in 1000 bytes pass (400 ≥ 125, 400 ≥ 40)
    // and give UTF-16LE, while one stray NUL in 1000 bytes (1 < 125) does not.
    if (high == 0 || high < bytes.size() / 8 || high < 4 * low)
        return std::nullopt;
    return oddNuls > evenNuls ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

Decoded decode(const QByteArray &bytes)
{
    const bool marked = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const std::optional<QStringConverter::Encoding> unmarked = marked ? std::nullopt : unmarkedUtf16(bytes);
    // Once UTF-16 is chosen, UTF-8 and code page 932 are never tried: the text either passes every
    // UTF-16 check or the file fails.
    if (marked || unmarked) {
        const auto encoding = unmarked ? *unmarked
                              : bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                              : QStringConverter::Utf16BE;
        // Qt's decoder passes an odd last byte and lone surrogates; they are checked here.
        const auto text = strictly(encoding, QByteArrayView(bytes).sliced(marked ? 2 : 0));
        // The parity test on the whole file still holds with a two-byte mark; a U+0000 in the text
        // is refused as well.
        if (text && bytes.size() % 2 == 0 && QStringView(*text).isValidUtf16() && !text->contains(QChar(0)))
            return {*text, QStringLiteral("UTF-16"), QString()};
        return {QString(), QString(),
                marked ? LessonTableText::tr("the file starts as UTF-16 but is not UTF-16 throughout")
                       : LessonTableText::tr("the file holds NUL bytes but is not UTF-16 text")};
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (const auto text = strictly(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3)))
            return {*text, QStringLiteral("UTF-8"), QString()};
        return {QString(), QString(), LessonTableText::tr("the file starts as UTF-8 but is not UTF-8 throughout")};
    }
    // Strict UTF-8 is tried before code page 932, so a file of ASCII only is reported as UTF-8.
    if (const auto text = strictly(QStringConverter::Utf8, bytes))
        return {*text, QStringLiteral("UTF-8"), QString()};
    if (const auto text = cp932::decode(bytes))
        return {*text, QStringLiteral("code page 932"), QString()};
    return {QString(), QString(),
            LessonTableText::tr("row %1: neither UTF-8 nor code page 932 (Shift_JIS) text; save the sheet as "
                            "\"Unicode テキスト\" or as CSV UTF-8")
                .arg(firstBadCp932Line(bytes))};
}

// Splits text into rows of cells. A quoted cell may hold the separator,
// line ends and doubled quotes.
QList<QStringList> splitRows(const QString &text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;      // inside a quoted cell
    bool cellStarted = false; // a character of this cell has been read
    auto endCell = [&] {
        row << cell;
        cell.clear();
        cellStarted = false;
    };
    auto endRow = [&] {
        endCell();
        rows << row;
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                // A line end inside a cell: kept as LF.
            } else {
                cell += ch;
            }
            continue;
        }
        if (ch == u'"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (ch == separator) {
            endCell();
        } else if (ch == u'\n' || ch == u'\r') {
            // Outside quotes, CR LF ends one row, not two; a lone CR or LF also ends a row.
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRow();
        } else {
            cell += ch;
            cellStarted = true;
        }
    }
    // Text that ends in a line end leaves nothing here, so no empty last row is added; "a,b,"
    // still gets its third, empty cell, and an unclosed quoted cell keeps what it read.
    if (!cell.isEmpty() || cellStarted || !row.isEmpty())
        endRow();
    return rows;
}

// A row of separators only, such as ",,,", is empty; a cell holding spaces is not.
bool isEmptyRow(const QStringList &row)
{
    for (const QString &cell : row)
        if (!cell.isEmpty())
            return false;
    return true;
}

// Two header words are needed so that one verb cell that happens to read "past" or "meaning" does
// not make a row a header; cells are trimmed and lower-cased first.
bool isHeader(const QStringList &row)
{
    static const QStringList headerWords = {
        QStringLiteral("現在形"), QStringLiteral("原形"), QStringLiteral("過去形"), QStringLiteral("過去分詞"),
        QStringLiteral("意味"), QStringLiteral("present"), QStringLiteral("past"),
        QStringLiteral("participle"), QStringLiteral("past participle"), QStringLiteral("meaning")};
    int named = 0;
    for (const QString &cell : row)
        if (headerWords.contains(cell.trimmed().toLower()))
            ++named;
    return named >= 2;
}

} // namespace

QString columnLetter(int column)
{
    // Column 0 gives "A" and 3 gives "D"; there is no wrapping past "Z".
    return QString(QChar(u'A' + column));
}

LessonTable readLessonTable(const QByteArray &bytes)
{
    LessonTable table;
    const Decoded decoded = decode(bytes);
    if (!decoded.fault.isEmpty()) {
        table.faults << decoded.fault;
        return table;
    }
    table.encoding = decoded.encoding;
    // Mapped before splitting, so header detection and every cell see the neighbours a lesson file
    // would give back.
    const QString text = withStoredNeighbours(decoded.text);
    const QString firstLine = text.section(u'\n', 0, 0);
    // Only the first line of the decoded text is looked at, before any empty rows are skipped.
    const QChar separator = firstLine.contains(u'\t') ? u'\t' : u',';

    const QList<QStringList> rows = splitRows(text, separator);
    qsizetype first = 0;
    while (first < rows.size() && isEmptyRow(rows[first]))
        ++first;
    if (first < rows.size() && isHeader(rows[first])) {
        table.hasHeader = true;
        ++first;
    }
    for (qsizetype r = first; r < rows.size(); ++r) {
        QStringList cells = rows[r];
        // Counts split rows from 1, which is not the text's line when a quoted cell above holds a
        // line break.
        const int rowNumber = int(r) + 1;
        if (isEmptyRow(cells))
            continue;
        // Only trailing empty cells beyond the fourth go: "a,b,c,d,," keeps four, while an empty
        // cell among the first four stays for lessonFaults to report.
        while (cells.size() > kWordColumns && cells.back().isEmpty())
            cells.removeLast();
        // A row with the wrong cell count is left out of verbs but is still counted in dataRows
        // below.
        if (cells.size() != kWordColumns) {
            table.faults << LessonTableText::tr("row %1: %n cells; a verb has four (present form, past form, "
                                            "past participle, meaning)", nullptr, int(cells.size()))
                                .arg(rowNumber);
            continue;
        }
        Verb verb;
        for (int column = 0; column < kWordColumns; ++column)
            verb[column] = cells[column];
        // A half-width tilde, as in "~を織る", is the full-width one a lesson stores.
        verb[Gloss].replace(u'~', u'～');
        table.verbs << verb;
        // Kept parallel to table.verbs: the place lambda below maps a verb index to its row
        // through it.
        table.rows << rowNumber;
    }
    // Example: 21 nonempty rows, one with three cells, give 20 verbs but the count fault reads 21
    // verbs; prepend puts it before the row faults.
    qsizetype dataRows = 0;
    for (qsizetype r = first; r < rows.size(); ++r)
        dataRows += isEmptyRow(rows[r]) ? 0 : 1;
    const QString countFault = verbCountFault(dataRows);
    if (!countFault.isEmpty())
        table.faults.prepend(countFault);
    // Called after the loop so that table.rows is complete when the lambda, capturing by
    // reference, looks up each verb's row.
    table.faults << lessonFaults(table.verbs, [&](qsizetype verb, int column) {
        return LessonTableText::tr("row %1, column %2 (%3)")
            .arg(QString::number(table.rows[verb]), columnLetter(column), LessonTableText::tr(kColumnNames[column]));
    });
    return table;
}
