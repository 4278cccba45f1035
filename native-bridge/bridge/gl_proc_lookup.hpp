#pragma once

// The platform's GL entry-point lookup handed to the GL loader: the address
// of the named entry point, or null.
void* gl_get_proc(const char* name);
