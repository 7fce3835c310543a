-- The manifest summary gives an order's colours by the stock's colour names
-- (colours.name) instead of the order system's names (colours.minix), so the
-- office client finds them in the slab stock. A name that no colour maps
-- stays as it is; empty pieces are kept.

DELIMITER //

CREATE FUNCTION func_minix_colours(p_colours TEXT)
    RETURNS TEXT
    READS SQL DATA
BEGIN
    DECLARE v_rest TEXT DEFAULT COALESCE(p_colours, '');
    DECLARE v_piece TEXT;
    DECLARE v_name VARCHAR(50);
    DECLARE v_result TEXT DEFAULT NULL;
    DECLARE v_pos INT;
    pieces: LOOP
        SET v_pos = LOCATE('|', v_rest);
        IF v_pos = 0 THEN
            SET v_piece = v_rest;
        ELSE
            SET v_piece = LEFT(v_rest, v_pos - 1);
            SET v_rest = SUBSTRING(v_rest, v_pos + 1);
        END IF;
        SET v_name = NULL;
        IF v_piece <> '' THEN
            SELECT c.name INTO v_name FROM colours c WHERE c.minix = TRIM(v_piece) COLLATE utf8mb4_unicode_ci ORDER BY c.id LIMIT 1;
        END IF;
        SET v_result = IF(v_result IS NULL, COALESCE(v_name, v_piece),
                          CONCAT(v_result, '|', COALESCE(v_name, v_piece)));
        IF v_pos = 0 THEN
            LEAVE pieces;
        END IF;
    END LOOP;
    RETURN v_result;
END //

DELIMITER ;

CREATE OR REPLACE VIEW view_manifest_summary AS
    SELECT o.manifest,
           o.`order`,
           COALESCE(p.part, '') AS part,
           COALESCE(p.sku, '') AS sku,
           COALESCE(p.type, '') AS type,
           1 AS is_order,
           COALESCE(p.lenght, 0) AS lenght,
           COALESCE(p.width, 0) AS width,
           COALESCE(p.thick, 0) AS thick,
           CONVERT(func_minix_colours(o.minix_colours) USING utf8mb4) COLLATE utf8mb4_unicode_ci AS minix_colours,
           COALESCE(ps.slab, '') AS slab,
           IF(o.removed = 1, 'REMOVED', o.status) AS order_status,
           CASE WHEN p.id IS NULL THEN ''
                WHEN p.removed = 1 THEN 'REMOVED'
                WHEN rw.part_id IS NOT NULL THEN 'REWORK'
                ELSE 'ACTIVE' END AS part_status,
           CAST(o.suspend_status AS CHAR) AS suspend_status,
           COALESCE(o.suspend_user, '') AS suspend_user,
           COALESCE(o.suspend_details, '') AS suspend_details,
           o.suspend_time
      FROM orders o
      LEFT JOIN order_parts p ON p.order_id = o.id
      LEFT JOIN view_part_slab ps ON ps.part_id = p.id
      LEFT JOIN reworks rw ON rw.part_id = p.id
    UNION ALL
    SELECT m.manifest, '', '', '', '', 0, 0, 0, 0, '', '', '', '', 'NONE', '', '', NULL
      FROM manifests m
     WHERE NOT EXISTS (SELECT 1 FROM orders o WHERE o.manifest = m.manifest);
