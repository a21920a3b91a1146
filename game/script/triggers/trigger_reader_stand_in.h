// The trigger reader, in its least form: the data files that hold records
// and then "Trigger" blocks (traits, ancillaries) hand their reader on to
// read_triggers, which here reads nothing of the triggers: it moves the
// reader to the end of its data and answers true. The database loader's step
// table names the triggers of each such file a stand-in.
// Main thread only.
#pragma once

class SCRIPT_READER;

bool read_triggers(SCRIPT_READER& reader);
