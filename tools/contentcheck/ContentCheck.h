// Checks a built game folder against the list of what the game's code names
// (content/required.txt): it mounts data.zip with the shell's archive
// password, reads every named resource list with the game's resource
// manager and loads each image and font from it as the game does, opens the
// audio projects, and reports every file that is missing, id that is named
// but not defined, duplicate id, cel grid that does not divide its image and
// event with no sound.  Every XML document of the archive must parse, and
// every resource list in one ("...Resources") is checked, named or not.
//
// The list's lines are "KIND VALUE" ("#" comments):
//   list ADDRESS   a resource list (every entry is checked)
//   xml FILE       an XML document that must exist and parse
//   image ID, font ID, sound EVENT   ids the code names
//   file PATH      a file read through the game's file system
//   loose PATH     a file that must lie loose in the game folder
//   loosesound NAME  a sound the plug-in plays by name: a loose settings
//                  file ("loose ....cfg") registers it in its "sounds"
//                  section and the file it names lies loose
//   text FILE:PATH@ATTRIBUTE  an attribute the code reads where it needs a
//                  value: the element at PATH (element names below the
//                  root, "/" between them) carries it, not empty (the game
//                  reads an empty attribute as a missing one)
//
// Every hidden object of a search scene's file (a "hogitem" of an ordinary
// kind under "xml/scripts/HOG_Screens/") carries the name its search-list
// line shows.  Every set of a ride's file (under "xml/scripts/SS_Screens/")
// shows the picture of one of its objects of the search and asks for no more
// of them than it holds.  Every place's search scene has a backdrop laid
// out its own way and its objects half-hidden among the props drawn over
// them (PlaceArtCheck.h).
#pragma once

#include <string>
#include <vector>

namespace tools {

struct ContentReport {
    std::vector<std::string> errors;
    size_t lists = 0, images = 0, fonts = 0, sounds = 0, files = 0;
    // Time to read the first list and load every image and font it defines
    // from the archive, in milliseconds (negative when no list loaded).
    double firstListMs = -1;
};

// False when the list itself is malformed (the reason in errors); otherwise
// true, with the problems found in the report's errors.
bool CheckContent(const std::string& gameFolder, const std::string& requiredText, ContentReport* report);

}  // namespace tools
