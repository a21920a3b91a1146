// The walls, gates and towers database of "descr_walls.txt", in its least
// form: the building database reads it last and takes its answer. Until the
// reader is built load_walls_database reads nothing and answers true (the
// database loader's step table names it a stand-in); unload has nothing to
// free. The real reader replaces both here, under the same names.
// Main thread only.
#pragma once

bool load_walls_database();
void unload_walls_database();
