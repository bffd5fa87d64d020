/* Another program at work in a folder: the first time a process reads the
   file NAME there, this program writes the content of the file CONTENT
   into it before the read goes on, and notes that in NAME.swapped.  The
   system holds each read of a file of the folder until this program has
   answered it (fanotify permission events), so the content is in place
   before the reader's first byte, at once and every time.  It watches from
   when it has written the file READY until it is ended.
     swap_on_read FOLDER NAME CONTENT READY */
#define _GNU_SOURCE
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/fanotify.h>
#include <unistd.h>

static int copy_into(const char *from, const char *to)
{
    FILE *in = fopen(from, "rb");
    int out = open(to, O_WRONLY | O_TRUNC);
    if (in == NULL || out < 0)
        return -1;
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, in)) > 0)
        if (write(out, buffer, got) != (ssize_t)got)
            return -1;
    fclose(in);
    return close(out);
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: swap_on_read FOLDER NAME CONTENT READY\n");
        return 2;
    }
    char folder[PATH_MAX], target[PATH_MAX + 256], note[PATH_MAX + 256];
    if (realpath(argv[1], folder) == NULL) {
        perror(argv[1]);
        return 2;
    }
    snprintf(target, sizeof target, "%s/%s", folder, argv[2]);
    snprintf(note, sizeof note, "%s.swapped", target);
    const int watch = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (watch < 0 || fanotify_mark(watch, FAN_MARK_ADD, FAN_ACCESS_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder) < 0) {
        perror("fanotify");
        return 3;
    }
    FILE *ready = fopen(argv[4], "w");
    if (ready == NULL || fclose(ready) != 0)
        return 2;
    int swapped = 0;
    char events[8192];
    for (;;) {
        ssize_t left = read(watch, events, sizeof events);
        if (left <= 0)
            return 4;
        for (struct fanotify_event_metadata *e = (struct fanotify_event_metadata *)events; FAN_EVENT_OK(e, left);
             e = FAN_EVENT_NEXT(e, left)) {
            if (e->fd < 0)
                continue;
            char link[64], path[PATH_MAX];
            snprintf(link, sizeof link, "/proc/self/fd/%d", e->fd);
            const ssize_t n = readlink(link, path, sizeof path - 1);
            path[n > 0 ? n : 0] = '\0';
            if (!swapped && strcmp(path, target) == 0) {
                swapped = 1;
                if (copy_into(argv[3], target) == 0) {
                    FILE *f = fopen(note, "w");
                    if (f != NULL)
                        fclose(f);
                }
            }
            struct fanotify_response answer = {.fd = e->fd, .response = FAN_ALLOW};
            if (write(watch, &answer, sizeof answer) != sizeof answer)
                return 5;
            close(e->fd);
        }
    }
}
