#pragma once

// The drag-and-drop service's token: it exists while the service runs and is passed as the
// first argument of every drag call a window receives.
class CVokDragSource {
public:
    CVokDragSource() = default;
    CVokDragSource(const CVokDragSource&) = delete;
    CVokDragSource& operator=(const CVokDragSource&) = delete;
};

// The first call starts the service (the token, and drop targets for every window created from
// now on); every call adds a reference. True when the service runs.
bool VokOleInit();
// Drops a reference; the last stops the service. False when the count was already 0.
bool VokOleExit();
// The token, or null while the service does not run.
CVokDragSource* VokGetDragSource();
int VokGetOleRefCount();
