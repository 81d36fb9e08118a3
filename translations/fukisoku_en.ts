<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>LessonRules</name>
    <message>
        <source>&quot;%1&quot; (U+%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; write %1 instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty; every verb needs its three forms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: there is a line break inside the cell; one word a cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has a space before or after the word; remove it, since a learner types the word alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the digit %2; a form is letters only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the full-width letter %2; type the word in half-width letters (半角), which is what a learner types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the capital letter %2; write the forms in small letters, as a learner types them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a space; one word a cell, since no learner could type the space as it is here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2; a form is English letters, with an apostrophe or hyphen at most</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has %2 letters; a form has at most %3, so that it reads on the flash card</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>empty; every verb needs its meaning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;: there is a line break inside the cell; write the meaning on one line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has %2 characters; a meaning has at most %3, so that it fits the windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2, which has no stored form in a lesson file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2, which a lesson file gives back as %3; use that</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds the half-width %2; use its full-width (全角) form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds %2, a code page 932 extension that is not in JIS X 0208</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is already the verb at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n verbs; a lesson has 1 to %1</source>
        <translation>
            <numerusform>%n verb; a lesson has 1 to %1</numerusform>
            <numerusform>%n verbs; a lesson has 1 to %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LessonTableText</name>
    <message>
        <source>present form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>past form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>past participle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>meaning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file starts as UTF-16 but is not UTF-16 throughout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file holds NUL bytes but is not UTF-16 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file starts as UTF-8 but is not UTF-8 throughout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>row %1: neither UTF-8 nor code page 932 (Shift_JIS) text; save the sheet as &quot;Unicode テキスト&quot; or as CSV UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>row %1, column %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>row %1: %n cells; a verb has four (present form, past form, past participle, meaning)</source>
        <translation>
            <numerusform>row %1: %n cell; a verb has four (present form, past form, past participle, meaning)</numerusform>
            <numerusform>row %1: %n cells; a verb has four (present form, past form, past participle, meaning)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LessonTool</name>
    <message>
        <source>not UTF-8 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--lesson takes a lesson number, 1 to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the user&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The records of lesson %1 start afresh: they belong to the verbs of a lesson.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The records of lesson %1 start afresh, or go on from those it had with these verbs before: they belong to the verbs of a lesson.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not installed, so the new words stay silent. Install the voice with
    sudo apt install %2
and run `fukisoku-lesson speak` again.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no word to speak; it stays silent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no temporary folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>speak-words failed (%1); the words stay silent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the pronunciation of &quot;%1&quot; did not come out; it stays silent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no system data folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every word of lesson %1 has its pronunciation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> [Y/n] </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no lesson %1 of your own to remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot remove it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed %1.
Lesson %2 is %3 again: %4
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--remove takes no file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing written: lesson %1 stays as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, a header row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For this account lesson %1 still comes from %2, which is in front of it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lesson %1: %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>silent: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no MP3 sound in it; nothing stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lasts %1 s, and a word plays at most %2 s; nothing stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read it whole; nothing stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is spoken from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read it as a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>does not decode as MP3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no pronunciation in any MDA folder; `fukisoku-lesson speak --lesson %2` makes it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lesson %1: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not tested</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, best %1, last %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 to re-drill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--force replaces it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records could not be read to the end; nothing written to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records are emptied only with --yes when not asked at a terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty every record in %1? [y/N] </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records could not be emptied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records are empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no records yet (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records are off: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writes a plain lesson (UTF-8, four lines a verb: present form, past form,
past participle, meaning) as a lesson file of the program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prints a lesson file as the program loads it, one line a cell.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checks that every lesson of the program folder, and of your and the computer&apos;s
data folders, loads whole and that every sound plays whole.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prints the file name of a word&apos;s pronunciation in MDA/.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makes a spreadsheet saved as text (Unicode text, CSV UTF-8 or CSV) lesson N,
one verb a row: present form, past form, past participle, meaning.
Nothing is written until the whole file is good. --speak or --no-speak
decides whether the new words are spoken now. --remove brings back the
program&apos;s lesson N.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows where each lesson comes from and which of its words are silent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gives a voice to the words of lesson N that have no pronunciation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makes your own recording the pronunciation of WORD.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checks a plain lesson (four lines a verb) against the rules every lesson keeps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--system writes %1 (files 0644, folders 0755, whatever the umask),
which Debian&apos;s default XDG_DATA_DIRS reads for every account.
records --csv replaces an existing FILE only with --force.
`fukisoku-lesson COMMAND --help` tells what a command does.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Speaking %n words: %1</source>
        <translation>
            <numerusform>Speaking %n word: %1</numerusform>
            <numerusform>Speaking %n words: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pronunciations in %1/MDA, spoken in %2 s (%3 s a word)</source>
        <translation>
            <numerusform>%n pronunciation in %1/MDA, spoken in %2 s (%3 s a word)</numerusform>
            <numerusform>%n pronunciations in %1/MDA, spoken in %2 s (%3 s a word)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Lesson %1: %n verbs (%2) from %3 (%4)
  written to %5
</source>
        <translation>
            <numerusform>Lesson %1: %n verb (%2) from %3 (%4)
  written to %5
</numerusform>
            <numerusform>Lesson %1: %n verbs (%2) from %3 (%4)
  written to %5
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n words have no pronunciation; `%1` makes them.</source>
        <translation>
            <numerusform>%n word has no pronunciation; `%1` makes it.</numerusform>
            <numerusform>%n words have no pronunciation; `%1` makes them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n words have no pronunciation (%1). Make them now?</source>
        <translation>
            <numerusform>%n word has no pronunciation (%1). Make it now?</numerusform>
            <numerusform>%n words have no pronunciation (%1). Make them now?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n verbs: %1</source>
        <translation>
            <numerusform>%n verb: %1</numerusform>
            <numerusform>%n verbs: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n tests</source>
        <translation>
            <numerusform>%n test</numerusform>
            <numerusform>%n tests</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n answers written to %1</source>
        <translation>
            <numerusform>%n answer written to %1</numerusform>
            <numerusform>%n answers written to %1</numerusform>
        </translation>
    </message>
    <message>
        <source>; nothing written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>over %1 bytes, far too long for a lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing is due today (%1); the next verb is due on %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing is due: no verb has been tested yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n verbs due today (%1); the menu&apos;s review asks the first %2:</source>
        <translation>
            <numerusform>%n verb due today (%1); the menu&apos;s review asks the first %2:</numerusform>
            <numerusform>%n verbs due today (%1); the menu&apos;s review asks the first %2:</numerusform>
        </translation>
    </message>
    <message>
        <source>lesson %1  recall %2%  due %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows each lesson&apos;s tests, best and last score and the verbs to re-drill.
--csv writes every answer to FILE (UTF-8 with BOM), replacing an existing
file only with --force; --name puts the learner&apos;s name in it.
--reset empties the records after asking (--yes when not at a terminal).
Each answer&apos;s line ends with its verb&apos;s next review and expected recall
today (percent).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists the verbs due for review today, as the menu&apos;s review asks them:
forms, meaning, lesson, recall today and due day.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
