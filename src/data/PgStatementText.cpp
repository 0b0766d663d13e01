/*
 * Rewrites a statement in one pass from left to right, copying what PostgreSQL takes as it is and
 * replacing the rest. The loop looks at one character, lets the first matching branch consume a
 * whole piece (quoted text, comment, cast, parameter, word), then starts again behind it. Two
 * remembered words and their places in the output let a later piece see that it follows `like`,
 * `in` or `not in`. The order of the branches matters: quotes and comments come before parameters,
 * so a colon inside them is not taken for one.
 */
#include "PgStatementText.h"

namespace {

// QChar counts letters beyond ASCII, so a name such as `:šifra` is read whole.
bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Whether the text from `at` goes on with an ESCAPE clause of its own.
bool escapeFollows(const QString& sql, qsizetype at) {
    // Skips white space only; a comment before ESCAPE ends the search with false. The character
    // behind the word is checked too, so `escaped` does not count as the clause.
    while (at < sql.size() && sql[at].isSpace())
        ++at;
    const QLatin1String escape("escape");
    return QStringView(sql).mid(at, escape.size()).compare(escape, Qt::CaseInsensitive) == 0 &&
           (at + escape.size() >= sql.size() || !isNameChar(sql[at + escape.size()]));
}

// The leading space keeps the clause apart from the `$1` or closing quote it is appended to.
const QLatin1String kNoEscape(" escape ''");

} // namespace

PgStatementText PgStatementText::from(const QString& sql) {
    PgStatementText out;
    QString text;
    text.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    // Where the last two words outside quotes begin in `text`, and what they
    // are (lower case), for "not in ()".
    qsizetype lastWordAt = -1, wordBeforeAt = -1;
    QString lastWord, wordBefore;
    qsizetype i = 0;
    // Copies unchanged and moves `i` along, so input and output stay in step. Branches that write
    // something else must set `i` themselves.
    auto copyUntil = [&](qsizetype end) {
        text += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        // At the last character this is a null QChar, so the two-character tests below fail
        // without reading past the end.
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name; a doubled quote stays inside. E'...'
            // also lets a backslash escape the quote.
            const bool pattern = c == QLatin1Char('\'') && lastWord == QLatin1String("like");
            // The E has already been copied as a word; it counts as a prefix only when it stands
            // alone, so the e ending a longer name does not turn backslash escapes on.
            const bool escapes =
                c == QLatin1Char('\'') && i > 0 &&
                (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) &&
                (i < 2 || !isNameChar(sql[i - 2]));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote, or a backslash as the last character, leaves `j` at or past the
            // end; the limit then copies the rest of the statement.
            copyUntil(qMin(j + 1, n));
            if (pattern && !escapeFollows(sql, i))
                text += kNoEscape;
            lastWord.clear();
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(j < 0 ? n : j);
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // Comments nest in PostgreSQL.
            int depth = 0;
            qsizetype j = i;
            while (j < n) {
                if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < n &&
                           sql[j + 1] == QLatin1Char('/')) {
                    j += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++j;
                }
            }
            copyUntil(qMin(j, n));
            continue;
        }
        if (c == QLatin1Char('$') && (i == 0 || !isNameChar(sql[i - 1]))) {
            // $tag$ ... $tag$ (the tag may be empty); "$1" is no quote.
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]) && !sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == QLatin1Char('$')) {
                // The tag keeps both dollar signs, so `$fn$` is closed by the next `$fn$`,
                // whatever lies between. Without a closing tag the rest is copied.
                const QString tag = sql.mid(i, j - i + 1);
                const qsizetype end = sql.indexOf(tag, j + 1);
                copyUntil(end < 0 ? n : end + tag.size());
                continue;
            }
        }
        // Both colons are taken together; otherwise the second one in `x::text` could be read as
        // the start of a parameter.
        if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            copyUntil(i + 2);
            continue;
        }
        if (c == QLatin1Char(':') && isNameStart(next) &&
            (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            qsizetype number = -1;
            // `a = :Id or b = :id` gives `a = $1 or b = $1` and one entry, `Id`: the first
            // spelling is kept.
            for (qsizetype k = 0; k < out.parameters.size(); ++k)
                if (out.parameters[k].compare(name, Qt::CaseInsensitive) == 0)
                    number = k;
            if (number < 0) {
                out.parameters << name;
                number = out.parameters.size() - 1;
            }
            text += QLatin1Char('$') + QString::number(number + 1);
            i = j;
            if (lastWord == QLatin1String("like") && !escapeFollows(sql, i))
                text += kNoEscape;
            lastWord.clear();
            continue;
        }
        if (isNameStart(c)) {
            qsizetype j = i;
            while (j < n && (isNameChar(sql[j]) || sql[j] == QLatin1Char('$')))
                ++j;
            // Positions are taken in the output, not in `sql`, because a replaced parameter shifts
            // the two against each other. After `id not in`, the pair holds `not` and `in`.
            wordBefore = lastWord;
            wordBeforeAt = lastWordAt;
            lastWord = sql.mid(i, j - i).toLower();
            lastWordAt = text.size();
            copyUntil(j);
            continue;
        }
        // `id not in ( )` is cut back to where `not` began and becomes `id <> all('{}')`; `id in
        // ()` is cut back to `in`. A list with content falls through and is copied.
        if (c == QLatin1Char('(') && lastWord == QLatin1String("in")) {
            qsizetype j = i + 1;
            while (j < n && sql[j].isSpace())
                ++j;
            if (j < n && sql[j] == QLatin1Char(')')) {
                if (wordBefore == QLatin1String("not")) {
                    text.truncate(wordBeforeAt);
                    text += QLatin1String("<> all('{}')");
                } else {
                    text.truncate(lastWordAt);
                    text += QLatin1String("= any('{}')");
                }
                i = j + 1;
                lastWord.clear();
                continue;
            }
        }
        // Another character breaks the link between words: in `like (:p)` the bracket clears
        // `like`, so no escape clause is added. White space keeps the link.
        if (!c.isSpace()) {
            lastWord.clear();
            wordBefore.clear();
        }
        text += c;
        ++i;
    }
    out.text = text.toUtf8();
    return out;
}
