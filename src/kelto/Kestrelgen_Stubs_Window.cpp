// Placeholders of the window until it is built.
#include "Kestrelgen.h"

void USERINT::INITGUI() {
  TEXTVIEW = GUI.TeVMessage ? GTK_TEXT_VIEW(GUI.TeVMessage) : nullptr;
  TEXTBUF = TEXTVIEW ? gtk_text_view_get_buffer(TEXTVIEW) : nullptr;
}
GdkPixbuf *USERINT::READICON() { return nullptr; }
void USERINT::SET() {}
void USERINT::GET() {}
void CONNECTGUI(GUIData &) {}
