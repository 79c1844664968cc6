#!/usr/bin/env python3
"""Prints, for a house template, the preference keys that paint a house of id ID with the
dearest choice on every object: one "ID_<facade>_<object> <index>" line per object, in the
order the template lists its facades and their objects.

    dearest_choices.py RESOURCES HOUSE_NAME ID"""
import json
import sys


def main():
    root, name, house_id = sys.argv[1], sys.argv[2], sys.argv[3]
    doc = json.load(open(f'{root}/Houses/{name}.json'))
    by_id = {o['id']: o for o in doc['objects']}

    def fields(obj_id, kind):
        for c in by_id[obj_id].get('components', []):
            if c['type'] == kind:
                return c.get('fields', {})
        return {}

    house = fields('house', 'House')
    for fi, facade in enumerate(house['facades']):
        f = fields(facade['ref'].split('/')[0], 'Facade')
        for oi, ref in enumerate(f['customizableObjects']):
            choices = fields(ref['ref'].split('/')[0], 'CustomizableObject')['customizations']
            prices = [json.load(open(f"{root}/{c['asset']}.json"))['fields'].get('Price', 0) for c in choices]
            print(f'{house_id}_{fi}_{oi} {prices.index(max(prices))}')


if __name__ == '__main__':
    main()
