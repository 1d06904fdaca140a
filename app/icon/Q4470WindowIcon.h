#pragma once

class CVokWindow;

// Gives the window the program's icon (resource 124 in all its sizes).
void SetQ4470WindowIcon(CVokWindow* window);
