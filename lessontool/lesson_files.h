#pragma once

#include "lessontool/command_context.h"

// The lesson tool's commands on the program's own lesson files and sounds:
//
//   encode PLAIN.txt OUT.dat   a plain lesson (UTF-8, four lines a verb) scrambled into a lesson file
//   decode FILE.dat            a lesson file printed as the program loads it
//   check PROGRAM_FOLDER       every lesson loads whole and every sound plays whole,
//                              the teacher's in the data folders too
//   sound-name WORD            the file name of a word's pronunciation
//
// Each returns kShowToolUsage when given another number of words.
int runEncodeCommand(const QStringList &args, const CommandContext &context);
int runDecodeCommand(const QStringList &args, const CommandContext &context);
int runCheckCommand(const QStringList &args, const CommandContext &context);
int runSoundNameCommand(const QStringList &args, const CommandContext &context);
