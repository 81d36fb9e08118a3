#pragma once

#include <QString>

// The name the program, the lesson tool and the tests go by, so that all of
// them find the learner's data in the same folder: with the application name
// "fukisoku" and no organisation, QStandardPaths::AppDataLocation is
// ~/.local/share/fukisoku (or $XDG_DATA_HOME/fukisoku).
void setApplicationIdentity();

// The learner's own data folder (AppDataLocation), whether it exists yet or
// not. Never the program folder: an installed program folder is read-only.
QString userDataFolder();
