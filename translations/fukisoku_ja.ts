<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>LessonRules</name>
    <message>
        <source>&quot;%1&quot; (U+%2)</source>
        <translation>「%1」(U+%2)</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 または %2</translation>
    </message>
    <message>
        <source>; write %1 instead</source>
        <translation>。代わりに %1 と書いてください</translation>
    </message>
    <message>
        <source>empty; every verb needs its three forms</source>
        <translation>空欄です。どの動詞にも三つの形が要ります</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: there is a line break inside the cell; one word a cell</source>
        <translation>「%1」：セルの中に改行があります。一つのセルに一語だけ書いてください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has a space before or after the word; remove it, since a learner types the word alone</source>
        <translation>「%1」の前か後ろに空白があります。学習者は単語だけを入力するので、空白を消してください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the digit %2; a form is letters only</source>
        <translation>「%1」に数字 %2 があります。動詞の形は文字だけで書いてください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the full-width letter %2; type the word in half-width letters (半角), which is what a learner types</source>
        <translation>「%1」に全角の文字 %2 があります。学習者が入力するとおり、半角で書いてください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the capital letter %2; write the forms in small letters, as a learner types them</source>
        <translation>「%1」に大文字 %2 があります。小文字で書いてください（学習者は小文字で入力します）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a space; one word a cell, since no learner could type the space as it is here</source>
        <translation>「%1」に空白があります。一つのセルに一語だけ書いてください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2; a form is English letters, with an apostrophe or hyphen at most</source>
        <translation>「%1」に %2 があります。動詞の形は英字だけで書いてください（アポストロフィとハイフンは使えます）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has %2 letters; a form has at most %3, so that it reads on the flash card</source>
        <translation>「%1」は %2 文字です。フラッシュカードで読めるよう、%3 文字までにしてください</translation>
    </message>
    <message>
        <source>empty; every verb needs its meaning</source>
        <translation>空欄です。どの動詞にも意味が要ります</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: there is a line break inside the cell; write the meaning on one line</source>
        <translation>「%1」：セルの中に改行があります。意味は一行で書いてください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has %2 characters; a meaning has at most %3, so that it fits the windows</source>
        <translation>「%1」は %2 文字です。画面に収まるよう、意味は %3 文字までにしてください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2, which has no stored form in a lesson file</source>
        <translation>「%1」の %2 はレッスンファイルに保存できない文字です</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2, which a lesson file gives back as %3; use that</source>
        <translation>「%1」の %2 はレッスンファイルでは %3 になります。%3 を使ってください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the half-width %2; use its full-width (全角) form</source>
        <translation>「%1」に半角の %2 があります。全角で書いてください</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2, a code page 932 extension that is not in JIS X 0208</source>
        <translation>「%1」の %2 は機種依存文字（JIS X 0208 にない文字）です</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is already the verb at %2</source>
        <translation>「%1」は %2 の動詞と同じです（大文字・小文字は区別しません）</translation>
    </message>
    <message numerus="yes">
        <source>%n verbs; a lesson has 1 to %1</source>
        <translation>
            <numerusform>動詞が %n 個あります。レッスンの動詞は 1～%1 個です</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LessonTableText</name>
    <message>
        <source>present form</source>
        <translation>現在形</translation>
    </message>
    <message>
        <source>past form</source>
        <translation>過去形</translation>
    </message>
    <message>
        <source>past participle</source>
        <translation>過去分詞</translation>
    </message>
    <message>
        <source>meaning</source>
        <translation>意味</translation>
    </message>
    <message>
        <source>the file starts as UTF-16 but is not UTF-16 throughout</source>
        <translation>ファイルは UTF-16 で始まりますが、途中が UTF-16 ではありません</translation>
    </message>
    <message>
        <source>the file holds NUL bytes but is not UTF-16 text</source>
        <translation>ファイルに NUL バイトがありますが、UTF-16 のテキストではありません</translation>
    </message>
    <message>
        <source>the file starts as UTF-8 but is not UTF-8 throughout</source>
        <translation>ファイルは UTF-8 で始まりますが、途中が UTF-8 ではありません</translation>
    </message>
    <message>
        <source>row %1: neither UTF-8 nor code page 932 (Shift_JIS) text; save the sheet as &quot;Unicode テキスト&quot; or as CSV UTF-8</source>
        <translation>%1 行目：UTF-8 でもシフト JIS でもありません。表を「Unicode テキスト」か「CSV UTF-8」で保存してください</translation>
    </message>
    <message>
        <source>row %1, column %2 (%3)</source>
        <translation>%1 行目 %2 列（%3）</translation>
    </message>
    <message numerus="yes">
        <source>row %1: %n cells; a verb has four (present form, past form, past participle, meaning)</source>
        <translation>
            <numerusform>%1 行目：セルが %n 個あります。動詞一つにセルは四つです（現在形、過去形、過去分詞、意味）</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LessonTool</name>
    <message>
        <source>not UTF-8 text</source>
        <translation>UTF-8 のテキストではありません</translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation>使い方: %1</translation>
    </message>
    <message>
        <source>--lesson takes a lesson number, 1 to %1</source>
        <translation>--lesson にはレッスンの番号（1～%1）を付けてください</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>%1 というオプションはありません</translation>
    </message>
    <message>
        <source>the user&apos;s</source>
        <translation>ユーザーのもの</translation>
    </message>
    <message>
        <source>the system&apos;s</source>
        <translation>コンピューターのもの</translation>
    </message>
    <message>
        <source>the program&apos;s</source>
        <translation>プログラムのもの</translation>
    </message>
    <message>
        <source>The records of lesson %1 start afresh: they belong to the verbs of a lesson.
</source>
        <translation>レッスン %1 の記録は新しく始まります（記録はレッスンの動詞ごとに付きます）。
</translation>
    </message>
    <message>
        <source>The records of lesson %1 start afresh, or go on from those it had with these verbs before: they belong to the verbs of a lesson.
</source>
        <translation>レッスン %1 の記録は新しく始まるか、以前この動詞だったときの記録から続きます（記録はレッスンの動詞ごとに付きます）。
</translation>
    </message>
    <message>
        <source>%1 is not installed, so the new words stay silent. Install the voice with
    sudo apt install %2
and run `fukisoku-lesson speak` again.
</source>
        <translation>%1 がインストールされていないため、新しい単語は発音されません。
    sudo apt install %2
で音声をインストールし、もう一度 `fukisoku-lesson speak` を実行してください。
</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no word to speak; it stays silent</source>
        <translation>「%1」は発音できる単語ではありません。発音なしのままです</translation>
    </message>
    <message>
        <source>no temporary folder: %1</source>
        <translation>一時フォルダーを作れません：%1</translation>
    </message>
    <message>
        <source>speak-words failed (%1); the words stay silent</source>
        <translation>speak-words が失敗しました（%1）。単語は発音なしのままです</translation>
    </message>
    <message>
        <source>the pronunciation of &quot;%1&quot; did not come out; it stays silent</source>
        <translation>「%1」の発音を作れませんでした。発音なしのままです</translation>
    </message>
    <message>
        <source>there is no system data folder</source>
        <translation>コンピューターのデータフォルダーがありません</translation>
    </message>
    <message>
        <source>Every word of lesson %1 has its pronunciation.</source>
        <translation>レッスン %1 のすべての単語に発音があります。</translation>
    </message>
    <message>
        <source> [Y/n] </source>
        <translation> [Y/n] </translation>
    </message>
    <message>
        <source>no lesson %1 of your own to remove</source>
        <translation>削除するレッスン %1 がありません</translation>
    </message>
    <message>
        <source>cannot remove it</source>
        <translation>削除できません</translation>
    </message>
    <message>
        <source>Removed %1.
Lesson %2 is %3 again: %4
</source>
        <translation>%1 を削除しました。
レッスン %2 は再び%3です：%4
</translation>
    </message>
    <message>
        <source>--remove takes no file</source>
        <translation>--remove にはファイルを付けません</translation>
    </message>
    <message>
        <source>Nothing written: lesson %1 stays as it was.</source>
        <translation>何も書き込んでいません。レッスン %1 は元のままです。</translation>
    </message>
    <message>
        <source>Nothing written.</source>
        <translation>何も書き込んでいません。</translation>
    </message>
    <message>
        <source>%1, a header row</source>
        <translation>%1、見出しの行あり</translation>
    </message>
    <message>
        <source>For this account lesson %1 still comes from %2, which is in front of it.</source>
        <translation>このアカウントでは、レッスン %1 は優先される %2 のままです。</translation>
    </message>
    <message>
        <source>lesson %1: %2, %3</source>
        <translation>レッスン %1：%2、%3</translation>
    </message>
    <message>
        <source>silent: %1</source>
        <translation>発音なし：%1</translation>
    </message>
    <message>
        <source>no MP3 sound in it; nothing stored</source>
        <translation>MP3 の音声がありません。何も保存していません</translation>
    </message>
    <message>
        <source>lasts %1 s, and a word plays at most %2 s; nothing stored</source>
        <translation>長さが %1 秒あります。単語の発音は %2 秒までです。何も保存していません</translation>
    </message>
    <message>
        <source>cannot read it whole; nothing stored</source>
        <translation>全体を読めません。何も保存していません</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is spoken from %2</source>
        <translation>「%1」は %2 で発音されます</translation>
    </message>
    <message>
        <source>cannot read it as a file</source>
        <translation>ファイルとして読めません</translation>
    </message>
    <message>
        <source>does not decode as MP3</source>
        <translation>MP3 として再生できません</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no pronunciation in any MDA folder; `fukisoku-lesson speak --lesson %2` makes it</source>
        <translation>「%1」の発音がどの MDA フォルダーにもありません。`fukisoku-lesson speak --lesson %2` で作れます</translation>
    </message>
    <message>
        <source>lesson %1: </source>
        <translation>レッスン %1：</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>読めません（%1）</translation>
    </message>
    <message>
        <source>not tested</source>
        <translation>テストなし</translation>
    </message>
    <message>
        <source>, best %1, last %2</source>
        <translation>、最高 %1 点、前回 %2 点</translation>
    </message>
    <message>
        <source>, %1 to re-drill</source>
        <translation>、復習 %1 語</translation>
    </message>
    <message>
        <source>--force replaces it</source>
        <translation>--force を付けると置き換えます</translation>
    </message>
    <message>
        <source>the records could not be read to the end; nothing written to %1</source>
        <translation>記録を最後まで読めませんでした。%1 には何も書き込んでいません</translation>
    </message>
    <message>
        <source>the records are emptied only with --yes when not asked at a terminal</source>
        <translation>端末で確認できないときは、--yes を付けたときだけ記録を消します</translation>
    </message>
    <message>
        <source>Empty every record in %1? [y/N] </source>
        <translation>%1 の記録をすべて消しますか？ [y/N] </translation>
    </message>
    <message>
        <source>nothing changed</source>
        <translation>何も変えていません</translation>
    </message>
    <message>
        <source>the records could not be emptied</source>
        <translation>記録を消せませんでした</translation>
    </message>
    <message>
        <source>the records are empty</source>
        <translation>記録を消しました</translation>
    </message>
    <message>
        <source>no records yet (%1)</source>
        <translation>まだ記録がありません（%1）</translation>
    </message>
    <message>
        <source>the records are off: %1</source>
        <translation>記録は使えません：%1</translation>
    </message>
    <message>
        <source>Writes a plain lesson (UTF-8, four lines a verb: present form, past form,
past participle, meaning) as a lesson file of the program.</source>
        <translation>テキストのレッスン（UTF-8、動詞一つに四行：現在形、過去形、過去分詞、意味）を
プログラムのレッスンファイルにします。</translation>
    </message>
    <message>
        <source>Prints a lesson file as the program loads it, one line a cell.</source>
        <translation>レッスンファイルをプログラムが読むとおりに、一行に一つずつ表示します。</translation>
    </message>
    <message>
        <source>Checks that every lesson of the program folder, and of your and the computer&apos;s
data folders, loads whole and that every sound plays whole.</source>
        <translation>プログラムフォルダーと、ユーザーとコンピューターのデータフォルダーのレッスンが
すべて読め、すべての音声が最後まで再生できるか調べます。</translation>
    </message>
    <message>
        <source>Prints the file name of a word&apos;s pronunciation in MDA/.</source>
        <translation>単語の発音の MDA/ でのファイル名を表示します。</translation>
    </message>
    <message>
        <source>Makes a spreadsheet saved as text (Unicode text, CSV UTF-8 or CSV) lesson N,
one verb a row: present form, past form, past participle, meaning.
Nothing is written until the whole file is good. --speak or --no-speak
decides whether the new words are spoken now. --remove brings back the
program&apos;s lesson N.</source>
        <translation>表計算ソフトでテキスト（Unicode テキスト、CSV UTF-8 または CSV）として保存した表を
レッスン N にします。一行に動詞一つ：現在形、過去形、過去分詞、意味。
ファイル全体に問題がないときだけ書き込みます。--speak か --no-speak で、新しい
単語の発音を今作るかどうかを決めます。--remove はプログラムのレッスン N に戻します。</translation>
    </message>
    <message>
        <source>Shows where each lesson comes from and which of its words are silent.</source>
        <translation>各レッスンがどこから読まれるかと、発音のない単語を表示します。</translation>
    </message>
    <message>
        <source>Gives a voice to the words of lesson N that have no pronunciation.</source>
        <translation>レッスン N の発音のない単語の発音を作ります。</translation>
    </message>
    <message>
        <source>Makes your own recording the pronunciation of WORD.</source>
        <translation>自分で録音したファイルを WORD の発音にします。</translation>
    </message>
    <message>
        <source>Checks a plain lesson (four lines a verb) against the rules every lesson keeps.</source>
        <translation>テキストのレッスン（動詞一つに四行）がレッスンの決まりを守っているか調べます。</translation>
    </message>
    <message>
        <source>--system writes %1 (files 0644, folders 0755, whatever the umask),
which Debian&apos;s default XDG_DATA_DIRS reads for every account.
records --csv replaces an existing FILE only with --force.
`fukisoku-lesson COMMAND --help` tells what a command does.
</source>
        <translation>--system は %1 に書き込みます（umask によらずファイル 0644、フォルダー 0755）。
Debian の既定の XDG_DATA_DIRS で、すべてのアカウントから読まれます。
records --csv は既にある FILE を --force のときだけ置き換えます。
`fukisoku-lesson COMMAND --help` で各コマンドの説明を表示します。
</translation>
    </message>
    <message numerus="yes">
        <source>Speaking %n words: %1</source>
        <translation>
            <numerusform>%n 語を発音しています：%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pronunciations in %1/MDA, spoken in %2 s (%3 s a word)</source>
        <translation>
            <numerusform>%1/MDA に %n 語の発音を作りました（%2 秒、一語 %3 秒）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Lesson %1: %n verbs (%2) from %3 (%4)
  written to %5
</source>
        <translation>
            <numerusform>レッスン %1：%3 の動詞 %n 個（%2）を読みました（%4）
  書き込み先：%5
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n words have no pronunciation; `%1` makes them.</source>
        <translation>
            <numerusform>%n 語に発音がありません。`%1` で作れます。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n words have no pronunciation (%1). Make them now?</source>
        <translation>
            <numerusform>%n 語に発音がありません（%1）。今作りますか？</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n verbs: %1</source>
        <translation>
            <numerusform>動詞 %n 個：%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tests</source>
        <translation>
            <numerusform>テスト %n 回</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n answers written to %1</source>
        <translation>
            <numerusform>%n 件の答えを %1 に書き込みました</numerusform>
        </translation>
    </message>
    <message>
        <source>; nothing written</source>
        <translation>。何も書き込んでいません</translation>
    </message>
    <message>
        <source>over %1 bytes, far too long for a lesson</source>
        <translation>%1 バイトを超えていて、レッスンには長すぎます</translation>
    </message>
    <message>
        <source>the records could not be read</source>
        <translation>記録を読めませんでした</translation>
    </message>
    <message>
        <source>nothing is due today (%1); the next verb is due on %2</source>
        <translation>今日（%1）の復習はありません。次は %2 です</translation>
    </message>
    <message>
        <source>nothing is due: no verb has been tested yet</source>
        <translation>復習はありません。まだテストした動詞がありません</translation>
    </message>
    <message numerus="yes">
        <source>%n verbs due today (%1); the menu&apos;s review asks the first %2:</source>
        <translation>
            <numerusform>今日（%1）の復習は %n 語です。メニューの「今日の復習」は初めの %2 語を出します：</numerusform>
        </translation>
    </message>
    <message>
        <source>lesson %1  recall %2%  due %3</source>
        <translation>レッスン %1  記憶 %2%  予定 %3</translation>
    </message>
    <message>
        <source>Shows each lesson&apos;s tests, best and last score and the verbs to re-drill.
--csv writes every answer to FILE (UTF-8 with BOM), replacing an existing
file only with --force; --name puts the learner&apos;s name in it.
--reset empties the records after asking (--yes when not at a terminal).
Each answer&apos;s line ends with its verb&apos;s next review and expected recall
today (percent).</source>
        <translation>レッスンごとにテストの回数、最高点と前回の点数、苦手な動詞を表示します。
--csv はすべての答えを FILE（BOM 付き UTF-8）に書きます。既にあるファイルは
--force のときだけ置き換えます。--name で学習者の名前を入れます。
--reset は確認してから記録を消します（端末でないときは --yes）。
答えの各行の終わりに、その動詞の次の復習日と今日の記憶の見込み（%）が付きます。</translation>
    </message>
    <message>
        <source>Lists the verbs due for review today, as the menu&apos;s review asks them:
forms, meaning, lesson, recall today and due day.</source>
        <translation>今日復習する動詞を、メニューの「今日の復習」が出す順に表示します：
3 つの形、意味、レッスン、今日の記憶の見込み、予定日。</translation>
    </message>
</context>
</TS>
