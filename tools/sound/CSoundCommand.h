#pragma once

//! "tandril sound": plays sound files through the sound engine so authors can
//! check their assets. argv[0] is "sound". Returns the process exit code:
//! 0 when every file played, 1 when a file could not be played, 2 on bad usage.
int runSoundCommand(int argc, char** argv);
