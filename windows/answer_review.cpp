/*
 * Builds the dialog that lists, after a run, the questions answered wrong. reviewRows turns each
 * run answer into a row with the question's number, its meaning and, for each of the three forms,
 * the typed text, the right text and mistakeKind's verdict, dropping answers with no mistake.
 * AnswerReview lays those rows out in one grid inside a scroll area, each row as a rule, a gloss
 * line and the typed, right and kind lines. Each form has a speaker button that speaks the right
 * form through SpeakWord. Controls are named by row and column, "typed(0,2)", and carry accessible
 * names for screen readers.
 */
#include "windows/answer_review.h"

#include "audio/sound.h"
#include "core/shared_state.h"
#include "windows/keyboard.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Put before a wrong typed form, so that the mistake shows without its colour.
const QString kWrongMark = QStringLiteral("\u00D7 ");
const std::array<QString, 3> kHeadings{QStringLiteral("現在形"), QStringLiteral("過去形"),
                                       QStringLiteral("過去分詞")};
const QString kTypedCaption = QStringLiteral("あなたの答え");
const QString kRightCaption = QStringLiteral("正しい答え");

// The fonts of the windows (mapped to the IPA fonts at start-up); a wrong
// form in red besides its mark, a kind of mistake in dark red.
const QString kStyle = QStringLiteral(
    "AnswerReview { background: #C0FFFF; }"
    "QLabel { font: 12pt \"ＭＳ Ｐゴシック\"; }"
    "QLabel[role=\"heading\"] { font: 13.8pt \"ＭＳ 明朝\"; }"
    "QLabel[role=\"gloss\"] { font: 13.8pt \"ＭＳ 明朝\"; background: #80FFFF; }"
    "QLabel[role=\"caption\"] { font: 10.8pt \"ＭＳ Ｐ明朝\"; }"
    "QLabel[role=\"wrong\"] { color: #C00000; }"
    "QLabel[role=\"kind\"] { font: 10.8pt \"ＭＳ Ｐゴシック\"; color: #A00000; }"
    "QPushButton { font: 12.6pt \"ＭＳ 明朝\"; }"
    "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");

// Every text is plain text, so a typed answer holding "<" or "&" shows as typed; the role property
// picks the style sheet's rule for the label.
QLabel *label(const QString &text, const char *role, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    made->setProperty("role", QString::fromLatin1(role));
    made->setTextFormat(Qt::PlainText);
    return made;
}

} // namespace

// Question numbers are the 1-based positions in `answers` and are kept when earlier answers are
// dropped: answers wrong at positions 0 and 2 give rows numbered 1 and 3. A row is kept when any
// of its three forms has a kind other than None; an empty `answers` gives no rows.
QList<ReviewRow> reviewRows(const QList<RunAnswer> &answers)
{
    QList<ReviewRow> rows;
    for (int i = 0; i < answers.size(); ++i) {
        const RunAnswer &answer = answers[i];
        const std::array<QString, 3> typed{answer.typed.present, answer.typed.past, answer.typed.participle};
        ReviewRow row{i + 1, answer.verb[Gloss], {}};
        bool wrong = false;
        for (int column = Present; column <= Participle; ++column) {
            const MistakeKind kind = mistakeKind(typed[column], column, answer.verb);
            row.forms[column] = {typed[column], answer.verb[column], kind};
            wrong = wrong || kind != MistakeKind::None;
        }
        if (wrong)
            rows.append(row);
    }
    return rows;
}

// An empty answer shows as "（空欄）" and each space as U+2423, so a stray space is visible: "read it"
// shows as "read␣it".
QString shownTyped(const QString &typed)
{
    if (typed.isEmpty())
        return QStringLiteral("（空欄）");
    QString shown = typed;
    return shown.replace(u' ', u'\u2423');
}

AnswerReview::AnswerReview(const QList<ReviewRow> &rows, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("answerReview"));
    setWindowTitle(QStringLiteral("間違えた答え"));
    setStyleSheet(kStyle);
    setAttribute(Qt::WA_StyledBackground);

    // The count is rows.size(), the questions with a mistake, not the number of wrong forms.
    auto *heading = label(QStringLiteral("間違えた答え（%1問）").arg(rows.size()), "heading", this);
    heading->setObjectName(QStringLiteral("reviewHeading"));

    // The rows sit in a scroll area: a run has up to 20 of them.
    auto *list = new QWidget;
    auto *grid = new QGridLayout(list);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int line = 0;
    // Grid column 0 holds the captions; form k takes columns 1 + 2k and 2 + 2k, its text and its
    // speaker button, so each heading spans both and the grid has seven columns.
    for (int k = 0; k < 3; ++k)
        grid->addWidget(label(kHeadings[k], "caption", list), line, 1 + 2 * k, 1, 2);
    ++line;
    for (int r = 0; r < rows.size(); ++r) {
        const ReviewRow &row = rows[r];
        // The index is the 0-based position in `rows`, not the question number, in the "Label6(3)"
        // manner of the program's control arrays.
        const QString index = QStringLiteral("(%1)").arg(r);
        auto *rule = new QFrame(list);
        rule->setFrameShape(QFrame::HLine);
        // Each row starts with a rule across all seven columns, then the gloss line " 3) meaning"
        // numbered by question.
        grid->addWidget(rule, line++, 0, 1, 7);
        auto *gloss = label(QStringLiteral(" %1) %2").arg(row.question).arg(row.gloss), "gloss", list);
        gloss->setObjectName(QStringLiteral("gloss") + index);
        grid->addWidget(gloss, line++, 0, 1, 7);
        grid->addWidget(label(kTypedCaption, "caption", list), line, 0);
        grid->addWidget(label(kRightCaption, "caption", list), line + 1, 0);
        for (int k = 0; k < 3; ++k) {
            const ReviewForm &form = row.forms[k];
            const bool wrong = form.kind != MistakeKind::None;
            // The second row's past form is named "(1,1)", so its labels are "typed(1,1)" and
            // "right(1,1)".
            const QString cell = QStringLiteral("(%1,%2)").arg(r).arg(k);

            auto *typed = label((wrong ? kWrongMark : QString()) + shownTyped(form.typed),
                                wrong ? "wrong" : "typed", list);
            typed->setObjectName(QStringLiteral("typed") + cell);
            // The screen reader hears the mark as "（×）" after the shown text, since "× " in the
            // label is only a sign.
            typed->setAccessibleName(QStringLiteral("%1の%2：%3%4")
                                         .arg(kHeadings[k], kTypedCaption, shownTyped(form.typed),
                                              wrong ? QStringLiteral("（×）") : QString()));
            grid->addWidget(typed, line, 1 + 2 * k);

            auto *right = label(form.right, "right", list);
            right->setObjectName(QStringLiteral("right") + cell);
            right->setAccessibleName(QStringLiteral("%1の%2：%3").arg(kHeadings[k], kRightCaption, form.right));
            grid->addWidget(right, line + 1, 1 + 2 * k);

            // The speaker button sits in the right-answer line, in the column beside the right
            // form.
            auto *speaker = new QPushButton(list);
            speaker->setObjectName(QStringLiteral("speaker") + cell);
            speaker->setIcon(QIcon(QStringLiteral(":/resources/speaker.png")));
            speaker->setIconSize(QSize(21, 19));
            speaker->setFixedSize(27, 25);
            // A focused button then does not become the dialog's default button.
            speaker->setAutoDefault(false);
            speaker->setToolTip(QStringLiteral("発音"));
            // What a screen reader says on the button: the word, then the
            // whole form's line.
            speaker->setAccessibleName(QStringLiteral("発音 %1").arg(form.right));
            speaker->setAccessibleDescription(
                QStringLiteral("%1 %2、%3：%4").arg(row.gloss, kHeadings[k], kTypedCaption, shownTyped(form.typed))
                + (wrong ? QStringLiteral("、%1").arg(mistakeKindText(form.kind)) : QStringLiteral("、正解")));
            // Spoken as the test's own speaker buttons speak a form.
            connect(speaker, &QPushButton::clicked, this, [word = form.right] { SpeakWord(word); });
            grid->addWidget(speaker, line + 1, 2 + 2 * k);

            // The kind line, below the right form and spanning both of its columns, is made only
            // for a wrong form; its description names the form's column.
            if (wrong) {
                auto *kind = label(mistakeKindText(form.kind), "kind", list);
                kind->setObjectName(QStringLiteral("kind") + cell);
                kind->setAccessibleDescription(kHeadings[k]);
                grid->addWidget(kind, line + 2, 1 + 2 * k, 1, 2);
            }
        }
        // The typed, right and kind lines; the rule and the gloss were counted as they were added.
        line += 3;
    }
    // The stretch below the last row keeps the rows at the top when the scroll area is taller than
    // they are.
    grid->setRowStretch(line, 1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("reviewList"));
    scroll->setAccessibleName(QStringLiteral("間違えた答えの一覧"));
    scroll->setWidget(list);
    // The list takes the viewport's width, and with no horizontal scroll bar its width has to be
    // set so that a row fits.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area follows the keyboard focus through the speaker buttons.
    scroll->setFocusPolicy(Qt::NoFocus);

    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("closeReview"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    pressButtonsWithKeys(this);
    // As wide as a row needs; as tall as the rows up to a screenful.
    list->adjustSize();
    // The width a row needs plus a vertical scroll bar, so a long list does not cover the right
    // edge.
    scroll->setMinimumWidth(list->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    // The dialog's hint plus the list's hint, up to 560: hints of 150 and 300 give 450, while
    // twenty rows reach 560 and the list scrolls.
    resize(sizeHint().width(), std::min(sizeHint().height() + list->sizeHint().height(), 560));
}
