// The mark of a text the windows translate. The model knows no Qt and no language: its captions
// are the window's Japanese, and this mark only lets Qt's lupdate find them, leaving the text as
// it is. Where Qt's own header came first, its definition (the same) stands.
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif
