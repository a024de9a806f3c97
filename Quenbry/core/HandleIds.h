// The numbers behind the handles the library hands out (login, subscription, PTZ, query, find,
// upgrade and attachment handles). A handle is not the address of what it names: memory that is
// freed and given to a later object would make a handle kept after its close name that object.
// Every number comes from one counter, so it is never 0, never handed out twice in the life of
// the process, and a handle of one family never names an object of another.
#pragma once

using HandleId = void*;

HandleId NewHandleId();
