// The dialog service in use and the dialogs' Execute through it.
#include "platform/dialogs.h"

#include "platform/exception.h"

namespace {

// Each Execute answers false, as a cancelled dialog does, and leaves the dialog's fields as they
// were; BeginPrint throws instead of handing back a surface.
class TNoDialogs : public TDialogService {
 public:
  bool ExecuteFileDialog(TFileDialog&) override { return false; }
  bool ExecutePrintDialog() override { return false; }
  bool ExecuteFontDialog(TFontDialog&) override { return false; }
  std::unique_ptr<TPrintSurface> BeginPrint(const std::string&) override {
    throw Exception("プリンタがありません");
  }
};

TDialogService* Installed = nullptr;

}  // namespace

TDialogService& DialogService() {
  // Built on the first call, so it is there even when a dialog runs during another file's static
  // initialization.
  static TNoDialogs None;
  return Installed ? *Installed : None;
}

TDialogService* SetDialogService(TDialogService* Service) {
  TDialogService* Old = Installed;
  // Only the pointer is kept, so the caller keeps Service alive while installed and puts Old back
  // before destroying it.
  Installed = Service;
  return Old;
}

bool TFileDialog::Execute() { return DialogService().ExecuteFileDialog(*this); }

bool TPrintDialog::Execute() { return DialogService().ExecutePrintDialog(); }

bool TFontDialog::Execute() { return DialogService().ExecuteFontDialog(*this); }
