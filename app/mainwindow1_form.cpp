// The form's generated setupUi (one function of about 5,700 lines, with the
// retranslateUi it calls) is the only code of this unit, so that it is
// compiled with settings that suit generated code (zqe_form_sources,
// cmake/Flavours.cmake) and apart from the window's own code.
#include "app/mainwindow1_form.h"

#include "ui_mainwindow1.h"

void setupMainWindowForm(Ui_MainWindow1* ui, QMainWindow* window)
{
    ui->setupUi(window);
}
