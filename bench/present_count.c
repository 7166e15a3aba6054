/* Counts the presents of a program that draws with SDL, for bench/window_idle.sh: preloaded,
 * it wraps SDL_RenderPresent (a renderer's frames) and SDL_UpdateWindowSurface(Rects) (a
 * window surface's), and prints the count when the program ends. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

static unsigned long presents;

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    ++presents;
    real(renderer);
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    ++presents;
    return real(window);
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    ++presents;
    return real(window, rects, count);
}

__attribute__((destructor)) static void report(void) { fprintf(stderr, "presents: %lu\n", presents); }
