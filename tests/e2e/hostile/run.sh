#!/usr/bin/env bash
# Hostile shapes through the real compiler; see run.py.
exec python3 "$(dirname "$0")/run.py" "$@"
