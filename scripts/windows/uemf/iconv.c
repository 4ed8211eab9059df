/* See iconv.h. Conversions go through one code point at a time. */
#include "iconv.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* ENC_NONE marks an unsupported name; iconv_open refuses it, so a descriptor it returns never
   holds it. */
enum encoding { ENC_NONE, ENC_UTF8, ENC_UTF16LE, ENC_UTF32LE, ENC_LATIN1 };

/* No shift state is kept, because none of the four encodings has one. */
struct quillon_iconv {
    enum encoding to, from;
};

/* Names are compared exactly and with case, so "utf-8" or "latin1" give ENC_NONE. */
static enum encoding encoding_named(const char* name)
{
    if (!strcmp(name, "UTF-8") || !strcmp(name, "UTF8")) return ENC_UTF8;
    if (!strcmp(name, "UTF-16LE")) return ENC_UTF16LE;
    if (!strcmp(name, "UTF-32LE")) return ENC_UTF32LE;
    if (!strcmp(name, "LATIN1") || !strcmp(name, "ISO-8859-1")) return ENC_LATIN1;
    return ENC_NONE;
}

iconv_t iconv_open(const char* to, const char* from)
{
    struct quillon_iconv cd = {encoding_named(to), encoding_named(from)};
    if (cd.to == ENC_NONE || cd.from == ENC_NONE) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    /* The descriptor is a heap copy of cd, and iconv_close frees it. */
    iconv_t result = malloc(sizeof cd);
    if (!result) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    *result = cd;
    return result;
}

int iconv_close(iconv_t cd)
{
    free(cd);
    return 0;
}

/* One code point from `s` (n bytes): its length in bytes, 0 when the input
   ends inside it, -1 when it is not valid. */
static int decode(enum encoding e, const unsigned char* s, size_t n, uint32_t* c)
{
    switch (e) {
        case ENC_LATIN1:
            if (n < 1) return 0;
            *c = s[0];
            return 1;
        case ENC_UTF32LE:
            /* Four bytes, least significant first. Values above 0x10FFFF and surrogates are
               rejected. */
            if (n < 4) return 0;
            *c = (uint32_t)s[0] | (uint32_t)s[1] << 8 | (uint32_t)s[2] << 16 | (uint32_t)s[3] << 24;
            return *c > 0x10FFFF || (*c >= 0xD800 && *c < 0xE000) ? -1 : 4;
        case ENC_UTF16LE: {
            if (n < 2) return 0;
            uint32_t hi = (uint32_t)s[0] | (uint32_t)s[1] << 8;
            /* A low surrogate with no high one before it is invalid. */
            if (hi >= 0xDC00 && hi < 0xE000) return -1;
            if (hi < 0xD800 || hi >= 0xE000) {
                *c = hi;
                return 2;
            }
            /* A high surrogate needs a low one after it: D83D then DE00 gives 0x10000 + (0x3D <<
               10) + 0x200 = 0x1F600. */
            if (n < 4) return 0;
            uint32_t lo = (uint32_t)s[2] | (uint32_t)s[3] << 8;
            if (lo < 0xDC00 || lo >= 0xE000) return -1;
            *c = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
            return 4;
        }
        case ENC_UTF8: {
            if (n < 1) return 0;
            /* The lead byte fixes the length. A continuation byte (10xxxxxx) or a byte from F8 up
               cannot start a sequence. */
            int len = s[0] < 0x80 ? 1 : (s[0] & 0xE0) == 0xC0 ? 2 : (s[0] & 0xF0) == 0xE0 ? 3 : (s[0] & 0xF8) == 0xF0 ? 4 : -1;
            if (len < 0) return -1;
            if (n < (size_t)len) return 0;
            uint32_t v = len == 1 ? s[0] : len == 2 ? s[0] & 0x1F : len == 3 ? s[0] & 0x0F : s[0] & 0x07;
            for (int i = 1; i < len; ++i) {
                if ((s[i] & 0xC0) != 0x80) return -1;
                v = v << 6 | (s[i] & 0x3F);
            }
            /* Rejects overlong forms: C0 80 decodes to 0, which is below least[2] = 0x80. */
            static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (v < least[len] || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) return -1;
            *c = v;
            return len;
        }
        default:
            return -1;
    }
}

/* The bytes of code point `c` into `d` (room for 4): their count, -1 when
   the encoding cannot hold it. */
static int encode(enum encoding e, uint32_t c, unsigned char* d)
{
    switch (e) {
        case ENC_LATIN1:
            /* Code points above 0xFF make iconv fail with EILSEQ. */
            if (c > 0xFF) return -1;
            d[0] = (unsigned char)c;
            return 1;
        case ENC_UTF32LE:
            /* Needs no range check, because every decoded value is at most 0x10FFFF and is not a
               surrogate. */
            for (int i = 0; i < 4; ++i) d[i] = (unsigned char)(c >> (8 * i));
            return 4;
        case ENC_UTF16LE:
            if (c < 0x10000) {
                d[0] = (unsigned char)c;
                d[1] = (unsigned char)(c >> 8);
                return 2;
            } else {
                /* For 0x1F600: v = 0xF600, hi = 0xD800 + 0x3D = 0xD83D, lo = 0xDC00 + 0x200 =
                   0xDE00. */
                uint32_t v = c - 0x10000, hi = 0xD800 + (v >> 10), lo = 0xDC00 + (v & 0x3FF);
                d[0] = (unsigned char)hi;
                d[1] = (unsigned char)(hi >> 8);
                d[2] = (unsigned char)lo;
                d[3] = (unsigned char)(lo >> 8);
                return 4;
            }
        case ENC_UTF8:
            if (c < 0x80) {
                d[0] = (unsigned char)c;
                return 1;
            }
            /* For 0xE9: 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9. */
            if (c < 0x800) {
                d[0] = (unsigned char)(0xC0 | c >> 6);
                d[1] = (unsigned char)(0x80 | (c & 0x3F));
                return 2;
            }
            if (c < 0x10000) {
                d[0] = (unsigned char)(0xE0 | c >> 12);
                d[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
                d[2] = (unsigned char)(0x80 | (c & 0x3F));
                return 3;
            }
            d[0] = (unsigned char)(0xF0 | c >> 18);
            d[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
            d[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            d[3] = (unsigned char)(0x80 | (c & 0x3F));
            return 4;
        default:
            return -1;
    }
}

size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft)
{
    /* A null input is the reset call, and it needs nothing to be done. */
    if (!in || !*in) return 0; /* no shift states to reset */
    while (*inLeft > 0) {
        uint32_t c = 0;
        unsigned char bytes[4];
        /* Input that ends inside a code point gives EINVAL and leaves *in at its first byte, so
           the caller can add more bytes and call again. */
        const int used = decode(cd->from, (const unsigned char*)*in, *inLeft, &c);
        if (used == 0) {
            errno = EINVAL;
            return (size_t)-1;
        }
        /* Invalid input and a code point the target cannot hold both give EILSEQ. */
        const int made = used < 0 ? -1 : encode(cd->to, c, bytes);
        if (made < 0) {
            errno = EILSEQ;
            return (size_t)-1;
        }
        /* Checked before copying, and the pointers move only after a whole code point is written.
           On any error they therefore point at the first code point not converted. */
        if ((size_t)made > *outLeft) {
            errno = E2BIG;
            return (size_t)-1;
        }
        memcpy(*out, bytes, (size_t)made);
        *out += made;
        *outLeft -= (size_t)made;
        *in += used;
        *inLeft -= (size_t)used;
    }
    /* The count of irreversible conversions is always 0, because a code point the target cannot
       hold fails instead. */
    return 0;
}
