#pragma once
// Keeps the progress window of a save or an export shown while the run goes
// on (services/busyrun.h): it is application modal, so no other window
// takes input, also while the dialog itself handles events (a modal
// progress window does so on every new value); neither a Cancel key of the
// platform (Escape, and Cmd+. on macOS) nor a close of the dialog (its close
// button, the window system) dismisses it.
//
//   QProgressDialog* progress = new QProgressDialog(window);
//   ProgressHold::hold(progress);

class QProgressDialog;

namespace ProgressHold {

void hold(QProgressDialog* dialog);

} // namespace ProgressHold
