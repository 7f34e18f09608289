/* For a preloaded library that acts at a chosen line of the program's output: the program's
 * printf, glibc's checked printf (which fortified builds call instead) and puts, each calling
 * the library's own prima_della_stampa() before it prints. Included once, after that function's
 * definition, with <dlfcn.h>, <stdarg.h> and <stdio.h>. */

/* The name in parentheses: under _FORTIFY_SOURCE glibc's headers may make printf a macro. */
int(printf)(const char* formato, ...) {
    prima_della_stampa();
    va_list a;
    va_start(a, formato);
    int n = vprintf(formato, a);
    va_end(a);
    return n;
}

/* Declared here for builds that are not fortified. */
int __vprintf_chk(int livello, const char* formato, va_list a);

int __printf_chk(int livello, const char* formato, ...) {
    prima_della_stampa();
    va_list a;
    va_start(a, formato);
    int n = __vprintf_chk(livello, formato, a);
    va_end(a);
    return n;
}

int puts(const char* s) {
    static int (*vera)(const char*) = NULL;
    if (vera == NULL) vera = (int (*)(const char*))dlsym(RTLD_NEXT, "puts");
    prima_della_stampa();
    return vera(s);
}
