// Switches of the UI framework that other areas set, until the UI framework
// is built.
//
//   ui_interface_lock - keeps the in-game interface from being hidden
//                       (written by the automatic quality settings; false)
#pragma once

extern bool ui_interface_lock;
