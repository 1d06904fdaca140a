#pragma once

// An owner-less message box. Buttons: 0 OK, 1 OK and Cancel, 2 Yes and No, any other value OK.
// Icon: 2 information, 3 warning, 4 error, any other value none. Result: 1 for OK or Yes, 2 for
// anything else (Cancel, No, closed); -1 is kept for answers this program never offers.
int VokMessageBox(const char* text, const char* caption, int buttons, int icon);
