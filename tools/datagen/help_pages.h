// help_pages.h -- the help pages: the files of data/help, copied into the program folder's
// "help" folder, where the game's help commands open "help\index.htm".
//
// The pages are checked before they are shipped: every link (href or src) must name a file of
// the help folder, and every "#name" part a place (an id) in that file, so a page never leads
// nowhere. Links that leave the folder (a scheme such as "http:", an absolute path or "..") are
// refused too: the pages work without a network and from wherever the program folder lies.
#pragma once

#include <string>

#include "tools/datagen/datagen_modules.h"

// Checks the help pages (*.htm) of `folder`, which must hold "index.htm". Returns 1, or 0 with
// a message naming the page and the link that does not resolve.
int CheckHelpLinks(const std::string& folder, std::string* error);

// The generator module: checks data/help and copies its files into <out>/help. 1, or 0 with a
// message.
int RunHelpModule(DatagenContext* context, std::string* error);
