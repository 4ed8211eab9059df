/* The iconv() that libUEMF's text conversions use, for MinGW-w64, which has
   none: UTF-8, UTF-16LE, UTF-32LE and LATIN1 (ISO-8859-1) only. */
#ifndef QUILLON_UEMF_ICONV_H
#define QUILLON_UEMF_ICONV_H
#include <stddef.h>

typedef struct quillon_iconv* iconv_t;

iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft);
int iconv_close(iconv_t cd);

#endif
