#pragma once
// The application's active form: the top-level window that was active last. It is kept while
// the program is in the background, where QApplication::activeWindow() is null (a chart that
// took that for "some other window is active" would stop updating whenever the user looks at
// another program). Null until a window of the program was active, and after that window was
// closed or hidden.
class QWidget;

namespace vx {

QWidget* ActiveForm();
// Starts following the application's window activation; called once the application exists
// (ActiveForm calls it too).
void TrackActiveForm();

}  // namespace vx
